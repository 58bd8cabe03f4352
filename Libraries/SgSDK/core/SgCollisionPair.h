#pragma once
// One node-level step of a collision query: from the two objects' propagation modes and their
// first-level result it decides whether the node hands the query over to itself with the other
// side descending, descends into its own children, or reports a bound-level contact.
class SgAVObject;
class SgCollisionRecord;

class SgCollisionPair {
public:
    // Propagation mode USE_OBBS of an object without a model volume: box trees only.
    static constexpr int OBBS_NO_VOLUME = 5;
    // Children with this stored mode are never visited.
    static constexpr int SKIPPED_MODE = 4;

    // Takes the first-level result from record 0's state when it is known (and marks it unknown
    // again), else tests the two current objects. Both records and record 1's current object must
    // be present.
    SgCollisionPair(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1);

    // The step as a test query: true when the two sides touch.
    bool TestCollisions();
    // The step as a find query: 1 when a collision callback ended the query, else 0.
    int FindCollisions();

    // The two modes and the four decisions.
    void ResolveModes();
    bool TestDescend();
    int FindDescend();

    // The mode as the step sees it: USE_OBBS without a model volume becomes OBBS_NO_VOLUME.
    static int ResolvedMode(const SgAVObject* pkObject);
    // Whether the first-level result is known from the record (consumed) or must be tested.
    static bool FirstLevel(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1);

    int m_iMode0 = 0;
    int m_iMode1 = 0;
    SgCollisionRecord* m_pkRecord0;
    SgCollisionRecord* m_pkRecord1;
    bool m_bFirstLevel;
    bool m_bHandOver = false;
    bool m_bReport = false;
    bool m_bDescend0 = false;
    bool m_bDescend1 = false;
    float m_fTimeStep;

private:
    template <class Query>
    int Run(Query kQuery);
    template <class Query>
    int Descend(Query kQuery);
};
