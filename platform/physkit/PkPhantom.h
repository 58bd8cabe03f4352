#pragma once
// A phantom: a body that does not collide but reports the bodies entering and leaving it. Made by
// PkEnvironment::MakePhantom; it belongs to its body and goes with it.
#include <vector>

class PkBody;
class PkPhantom;

// Called inside the environment's step (entered, left) or while a body is deleted (left, and
// phantom deleted); after OnPhantomDeleted the listener is never called again.
class PkPhantomListener {
public:
    virtual ~PkPhantomListener() = default;
    virtual void OnObjectEntered(PkPhantom& phantom, PkBody& object) {
        (void)phantom;
        (void)object;
    }
    virtual void OnObjectLeft(PkPhantom& phantom, PkBody& object) {
        (void)phantom;
        (void)object;
    }
    virtual void OnPhantomDeleted(PkPhantom& phantom) { (void)phantom; }
};

class PkPhantom {
public:
    PkBody& GetBody() const { return *m_body; }
    // Listeners are not owned. Adding one twice adds nothing.
    void AddListener(PkPhantomListener* listener);
    void RemoveListener(PkPhantomListener* listener);
    bool HasListener(const PkPhantomListener* listener) const;
    const std::vector<PkPhantomListener*>& GetListeners() const { return m_listeners; }

private:
    friend class PkEnvironment;
    explicit PkPhantom(PkBody& body) : m_body(&body) {}

    PkBody* m_body;
    std::vector<PkPhantomListener*> m_listeners;
};
