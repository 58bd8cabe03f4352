#pragma once
// The vehicle tuning data sets read from "metaphysics.ini". For now there are none to keep, and
// releasing them, which the application does at exit, has nothing to free.
class CPhysicsDataSet {
public:
    CPhysicsDataSet() = delete;

    // Frees every data set read so far.
    static void Release();
};
