#pragma once
// The base of every element of the edited model that is drawn, picked and
// selected on its own (plates, cylinders, and the other elements): its NEC
// tag, its selected and image flags, the handles of its MATLAB drawing and
// its group names, through which a selection widens to the enclosing
// assemblies. Lengths are in metres.

#include <cstdio>
#include <string>

#include "GraphicsHandles.h"
#include "GroupNames.h"
#include "RotationMatrix.h"
#include "String.h"
#include "Vector3.h"

namespace geomod {

// The NEC card file the deck is written through.
class ORVOFile;
class SymmetrySectors;

class Primitive {
public:
    Primitive() = default;
    // A derived copy starts from a fresh common part: group name "NULL",
    // level 1, tag 0, both flags 0 and no graphics.
    Primitive(const Primitive&) = delete;
    Primitive& operator=(const Primitive&) = delete;
    // Leaves the open drawing batch; the drawing goes with the handles.
    virtual ~Primitive();

    // True when one of the element's current handles is within 1e-6 of
    // handle.
    virtual int OwnsHandle(double handle) const;
    // Recolours from the flags: 9 plain, 113 selected, 50 image, 11 selected
    // image.
    virtual void UpdateColour();
    // MATLAB "color" of all handles from the palette; nothing without
    // handles.
    virtual void SetColour(int colourIndex);
    // One text property on every handle, one handle at a time.
    virtual void SetProperty(const char* name, const char* value);
    // The transforms; the base versions only warn.
    virtual void ReflectAlongAxis(const Vector3& axis);
    virtual void Rotate(const RotationMatrix& rotation);
    virtual void Translate(const Vector3& offset);
    // Runs the element's editor and applies the answer; 1 when changed.
    virtual int EditCallback();
    // Writes the element's geometry cards into the deck; the base version
    // only warns.
    virtual void WriteGeometry(ORVOFile& deck);
    // Draws the element and records its handles.
    virtual void Display();
    // The common block of the element's structure-file record; Read leaves
    // the element unselected.
    virtual void Read(std::FILE* file);
    virtual void Write(std::FILE* file) const;
    // 0 after Read met a broken record: the element is not to be used, and
    // nothing after it in the file can be read.
    int IsComplete() const { return complete_; }

    // Deletes the drawing, in whatever figure it is (see GraphicsHandles).
    void DeleteGraphics();

    void AddGroupName(const String& name) { groupNames_.Add(name); }
    String* GetGroupName() { return groupNames_.Current(); }
    String* SetGroupLevel(int level) { return groupNames_.SetLevel(level); }
    String* NextGroupName() { return groupNames_.Next(); }
    String* PreviousGroupName() { return groupNames_.Previous(); }
    void ResetGroupLevel() { groupNames_.ResetLevel(); }
    int GetGroupLevel() const { return groupNames_.Level(); }
    int GetGroupCount() const { return groupNames_.Count(); }
    // When the element carries name: selected = flag, and the level moves to
    // the name's level plus step (or stays at the name's level when that
    // leaves the names).
    void SelectGroup(const String& name, int flag, int step);

    void SetSelected(int flag);
    void ToggleSelected();
    int IsSelected() const { return selected_; }
    void SetImage(int flag);
    int IsImage() const { return image_; }
    void SetTag(int tag) { tag_ = tag; }
    int GetTag() const { return tag_; }
    int GetHandleCount() const { return handles_.Count(); }
    double GetHandle(int i) const { return handles_[i]; }

protected:
    // Records the handles that a drawing call answered (0 is not kept).
    void AddHandles(const plugin::MatlabValue& answer) { handles_.AddAll(answer); }
    bool AddHandle(double handle) { return handles_.Add(handle); }
    // A new drawing records its handles from handle 1.
    void ForgetHandles() { handles_.Forget(); }
    const GraphicsHandles& Handles() const { return handles_; }
    // The warning of an operation that the class does not provide.
    static void NotImplemented(const char* context, const char* message);

    int complete_ = 1;

private:
    GroupNames groupNames_;
    int tag_ = 0;
    int selected_ = 0;
    int image_ = 0;
    GraphicsHandles handles_;
};

// The palette index of an element's image and selected flags: 9 plain, 113
// selected, 50 image, 11 selected image; -1 for flags other than 0 and 1.
int StateColour(int image, int selected);

// Reads the line "%i" that every record and sub-record begins with (the
// record version); false at a broken file.
bool ReadVersion(std::FILE* file);

}  // namespace geomod
