#pragma once
// The base of the elements built from other primitives (the two-port
// networks and transmission lines with their two ports): the common state of
// a primitive plus the owned parts, to which most state changes are passed
// on. It is not a Primitive itself.

#include <cstdio>

#include "GraphicsHandles.h"
#include "GroupNames.h"
#include "PVector.h"
#include "Primitive.h"

namespace geomod {

class CompoundPrimitive {
public:
    CompoundPrimitive() : parts_(3) {}
    CompoundPrimitive(const CompoundPrimitive&) = delete;
    CompoundPrimitive& operator=(const CompoundPrimitive&) = delete;
    // Deletes its own drawing, then the parts.
    virtual ~CompoundPrimitive();

    // True when one of its own handles equals handle exactly (the parts
    // answer for themselves).
    virtual int OwnsHandle(double handle) const;
    virtual void UpdateColour();
    // Nothing at all without own handles; else "color" of its own handles,
    // then the parts.
    virtual void SetColour(int colourIndex);
    // Its own handles, then the parts.
    virtual void SetProperty(const char* name, const char* value);
    // The base versions only warn.
    virtual void ReflectAlongAxis(const Vector3& axis);
    virtual void Rotate(const RotationMatrix& rotation);
    virtual void Translate(const Vector3& offset);
    virtual int EditCallback();
    virtual void Display();
    // The common record; Read leaves it unselected and without parts (the
    // derived class reads and adds its parts).
    virtual void Read(std::FILE* file);
    virtual void Write(std::FILE* file) const;
    // 0 after Read met a broken record.
    int IsComplete() const { return complete_; }

    // Appends an owned part (1-based).
    void AddPart(Primitive* part);
    // Its own handles, then each part's, under the primitive rule.
    void DeleteGraphics();
    void SetSelected(int flag);
    void ToggleSelected();
    void SelectGroup(const String& name, int flag, int step);
    void SetImage(int flag);
    // 1 when it or any part is selected.
    int IsAnySelected() const;
    int IsSelected() const { return selected_; }
    int IsImage() const { return image_; }
    void SetTag(int tag) { tag_ = tag; }
    int GetTag() const { return tag_; }
    void ResetGroupLevel() { groupNames_.ResetLevel(); }
    // Its own graphics handles (the parts hold theirs), 1-based.
    int GetHandleCount() const { return handles_.Count(); }
    double GetHandle(int i) const { return handles_[i]; }
    int GetPartCount() const { return partCount_; }
    Primitive* GetPart(int i) { return parts_[i]; }

protected:
    bool AddHandle(double handle) { return handles_.Add(handle); }
    const GraphicsHandles& Handles() const { return handles_; }

    int complete_ = 1;

private:
    PVector<Primitive> parts_;
    GroupNames groupNames_;
    int partCount_ = 0;
    int tag_ = 0;
    int selected_ = 0;
    int image_ = 0;
    GraphicsHandles handles_;
};

}  // namespace geomod
