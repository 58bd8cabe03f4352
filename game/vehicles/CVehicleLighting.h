#pragma once
// The light of each car and the track's sun lights. For now only the sun's entry point exists and
// it makes nothing: the track keeps the lighting of its own scene until the vehicles' lighting
// builds the sun from the section.
class CVeskGameObject;
class CVeskIniSection;
struct CVeskGameFrameInfo;

class CVehicleLighting {
public:
    // A sun light from the section (keys added with their defaults) under the level's scene root,
    // with a sun object of the level's "Sun" type; the level is the information's.
    static void CreateSun(const CVeskGameFrameInfo& kInfo, CVeskIniSection* pkSection);
};
