// Translate, Rotate and Reflect the selection, with copies, and delete it.
// Copies are appended to the selection's own lists right after the
// generation (or reflection pass) they copy, so that the copy of the
// element at list position i of a generation is found at i plus the size
// of a generation. When the whole model is rotated into a full circle of
// copies, or reflected without clashes, the copies become images and the
// model records its symmetry (4 x, 2 y, 1 z; -k for k + 1 sections about z).
// A selected top-level network whose two port segments were copied is
// copied with them and joins the copies.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Colour.h"
#include "EngineLimits.h"
#include "Model.h"
#include "ModelEditorCalls.h"
#include "ReportError.h"
#include "SymmetrySectors.h"

namespace geomod {

namespace {

constexpr const char* kContext = "Model";
// The speed of light in metres times MHz.
constexpr double kSpeedOfLight = 299.7925;
// The planes of reflection: their axes and symmetry bits, x, y, z.
const Vector3 kAxes[3] = {Vector3(1.0, 0.0, 0.0), Vector3(0.0, 1.0, 0.0), Vector3(0.0, 0.0, 1.0)};
constexpr int kPlaneBits[3] = {4, 2, 1};

// Whether the plane of each bit of a reflection symmetry code, or the z
// axis of a rotational one, holds offset: only then does moving the whole
// model keep the symmetry.
bool KeepsSymmetry(int symmetry, const Vector3& offset) {
    if (symmetry < 0) return offset.x == 0.0 && offset.y == 0.0;
    const double components[3] = {offset.x, offset.y, offset.z};
    for (int plane = 0; plane < 3; ++plane) {
        if ((symmetry & kPlaneBits[plane]) != 0 && components[plane] != 0.0) return false;
    }
    return true;
}

// The question before a reflection that would not give a valid symmetric
// model; empty when none is needed.
std::string ReflectionQuestion(bool valid, bool occupied, int all) {
    if (valid && !occupied) return "";
    std::string text = "Performing this reflection will result in an invalid model.";
    if (!valid) text += " Errors were detected in some of the primitives (highlighted in yellow).";
    if (occupied) text += " There are parts of the structure in the image quadrant(s).";
    if (all != 0) text += " Symmetry will not be used.";
    return text + " Do you want to continue ?";
}

}  // namespace

struct Model::Selection {
    std::vector<Assembly*> assemblies;
    std::vector<Segment*> segments;
    std::vector<Plate*> plates;
    std::vector<Cylinder*> cylinders;
    // 1 when every element of the model is selected.
    int all = 0;

    bool IsEmpty() const {
        return assemblies.empty() && segments.empty() && plates.empty() && cylinders.empty();
    }
};

// List sizes or positions, 0-based.
struct Model::Positions {
    std::size_t segments = 0;
    std::size_t plates = 0;
    std::size_t cylinders = 0;
    std::size_t assemblies = 0;

    static Positions Of(const Selection& lists) {
        return {lists.segments.size(), lists.plates.size(), lists.cylinders.size(),
                lists.assemblies.size()};
    }
    Positions Times(std::size_t k) const {
        return {segments * k, plates * k, cylinders * k, assemblies * k};
    }
};

struct Model::Mover {
    std::function<void(Primitive&)> element;
    // warn as for Assembly::Translate.
    std::function<void(Assembly&, bool warn)> assembly;
};

namespace {

// Moves every listed element and sub-assembly and draws it again.
template <typename Lists, typename Move>
void ForEachListed(Lists& lists, const Move& move) {
    auto moveElement = [&move](auto* element) {
        move.element(*element);
        element->Display();
    };
    for (Segment* segment : lists.segments) moveElement(segment);
    for (Plate* plate : lists.plates) moveElement(plate);
    for (Cylinder* cylinder : lists.cylinders) moveElement(cylinder);
    for (Assembly* assembly : lists.assemblies) {
        move.assembly(*assembly, true);
        assembly->Display();
    }
}

// Gives the image flag to every entry of list from position begin on.
template <typename List>
void MarkImagesFrom(const List& list, std::size_t begin) {
    for (std::size_t i = begin; i < list.size(); ++i) list[i]->SetImage(1);
}

// The elements that a command added after the positions of the original
// selection, and the top-level networks after the first networkCount,
// become images.
template <typename Lists, typename Positions>
void MarkImages(Model& model, const Lists& lists, const Positions& original, int networkCount) {
    MarkImagesFrom(lists.segments, original.segments);
    MarkImagesFrom(lists.plates, original.plates);
    MarkImagesFrom(lists.cylinders, original.cylinders);
    MarkImagesFrom(lists.assemblies, original.assemblies);
    for (int i = networkCount + 1; i <= model.GetNetworkCount(); ++i)
        model.GetNetwork(i)->SetImage(1);
}

}  // namespace

Model::Selection Model::TakeSelection() {
    Selection lists;
    lists.all = CollectSelection(lists.assemblies, lists.segments, lists.plates, lists.cylinders);
    return lists;
}

void Model::AppendCopies(Selection& lists, const Positions& begin, const Positions& end,
                         const Mover& move, bool warn) {
    for (std::size_t i = begin.segments; i < end.segments; ++i) {
        Segment* copy = new Segment(*lists.segments[i]);
        move.element(*copy);
        Assembly::AddSegment(copy);
        lists.segments.push_back(copy);
    }
    for (std::size_t i = begin.plates; i < end.plates; ++i) {
        Plate* copy = new Plate(*lists.plates[i]);
        move.element(*copy);
        Assembly::AddPlate(copy);
        lists.plates.push_back(copy);
    }
    for (std::size_t i = begin.cylinders; i < end.cylinders; ++i) {
        Cylinder* copy = new Cylinder(*lists.cylinders[i]);
        move.element(*copy);
        Assembly::AddCylinder(copy);
        lists.cylinders.push_back(copy);
    }
    for (std::size_t i = begin.assemblies; i < end.assemblies; ++i) {
        Assembly* copy = lists.assemblies[i]->Clone(nullptr, assemblyCounter_ + 1);
        move.assembly(*copy, warn);
        ++assemblyCounter_;
        AddSubAssembly(copy);
        copy->Display();
        lists.assemblies.push_back(copy);
    }
    if (end.assemblies > begin.assemblies) UpdateGroupLevelControls();
}

Segment* Model::CopyOfListed(const Selection& lists, const Positions& shift, const Segment* segment,
                             bool& listed) {
    listed = false;
    if (segment == nullptr) return nullptr;
    const auto at = std::find(lists.segments.begin(), lists.segments.end(), segment);
    if (at != lists.segments.end()) {
        listed = true;
        const std::size_t copy =
            static_cast<std::size_t>(at - lists.segments.begin()) + shift.segments;
        return copy < lists.segments.size() ? lists.segments[copy] : nullptr;
    }
    for (std::size_t i = 0; i < lists.assemblies.size(); ++i) {
        int number = lists.assemblies[i]->FindSegmentNumber(segment);
        if (number == 0) continue;
        listed = true;
        const std::size_t copy = i + shift.assemblies;
        return copy < lists.assemblies.size() ? lists.assemblies[copy]->GetSegmentByIndex(number)
                                              : nullptr;
    }
    return nullptr;
}

void Model::CopySelectedNetworks(const Selection& lists, const Positions& shift, int networkCount) {
    for (int i = 1; i <= networkCount; ++i) {
        const NetworkElement& network = *GetNetwork(i);
        if (network.IsSelected() != 1) continue;
        bool listed1 = false;
        bool listed2 = false;
        Segment* copy1 = CopyOfListed(lists, shift, network.GetPort(1)->GetSegment(), listed1);
        Segment* copy2 = CopyOfListed(lists, shift, network.GetPort(2)->GetSegment(), listed2);
        // A network with an end outside the selection stays where it is.
        if (!listed1 || !listed2) continue;
        if (copy1 == nullptr || copy2 == nullptr) {
            ReportWarning("Reflect",
                          "Something went wrong when reflecting sundry transmission lines");
            continue;
        }
        NetworkElement* copy = network.Clone();
        copy->GetPort(1)->Connect(copy1);
        copy->GetPort(2)->Connect(copy2);
        copy->SetSelected(1);
        Assembly::AddNetwork(copy);
    }
}

void Model::AppendGenerations(Selection& lists, int noOfNewStr, const Mover& move) {
    const Positions generation = Positions::Of(lists);
    const int networkCount = GetNetworkCount();
    for (int j = 1; j <= noOfNewStr; ++j) {
        // Generation j copies generation j - 1: the copy of the element
        // first made from position i stands at i + j times a generation.
        // Its assemblies are moved as the first generation's were: a
        // warning for each copy would be one more dialog per copy.
        const Positions copied = generation.Times(static_cast<std::size_t>(j));
        AppendCopies(lists, generation.Times(static_cast<std::size_t>(j - 1)), copied, move,
                     j == 1);
        CopySelectedNetworks(lists, copied, networkCount);
    }
}

bool Model::CopiesFit(const Selection& lists, int noOfNewStr) const {
    std::int64_t generation = static_cast<std::int64_t>(lists.segments.size());
    for (const Assembly* assembly : lists.assemblies) generation += assembly->CountSegments();
    const std::int64_t total = CountSegments() + generation * noOfNewStr;
    if (total <= kMaxSegments) return true;
    ReportError(kContext,
                "The copies would give the model %lld segments, more than the %lld a structure "
                "may hold",
                static_cast<long long>(total), static_cast<long long>(kMaxSegments));
    return false;
}

// A copy that cannot be made (an assembly's name grown past what the
// structure file reads back) takes the copies made before it away again.
void Model::MoveOrCopy(Selection& lists, int noOfNewStr, const Mover& move) {
    KeepOnFailure([&] {
        if (noOfNewStr == 0) ForEachListed(lists, move);
        AppendGenerations(lists, noOfNewStr, move);
    });
}

void Model::Translate(double x, double y, double z, int noOfNewStr) {
    Selection lists = TakeSelection();
    if (lists.IsEmpty()) {
        ReportWarning(kContext, "Nothing selected to move ?");
        return;
    }
    if (!CopiesFit(lists, noOfNewStr)) return;
    const Vector3 offset(x, y, z);
    const Mover move{
        [&offset](Primitive& element) { element.Translate(offset); },
        [&offset](Assembly& assembly, bool warn) { assembly.Translate(offset, warn); }};
    MoveOrCopy(lists, noOfNewStr, move);
    // Moving the whole model keeps its symmetry only along the planes (or
    // the axis) of that symmetry.
    if (lists.all == 0 || noOfNewStr > 0 || !KeepsSymmetry(GetSymmetry(), offset)) UpdateSymmetry();
    UpdateNetworkPorts();
    SaveState();
    Redraw();
}

void Model::Rotate(double xAxisDeg, double yAxisDeg, double zAxisDeg, int noOfNewStr) {
    Selection lists = TakeSelection();
    if (lists.IsEmpty()) {
        ReportWarning(kContext, "Nothing selected to rotate ?");
        return;
    }
    if (!CopiesFit(lists, noOfNewStr)) return;
    const bool aboutZ = lists.all == 1 && xAxisDeg == 0.0 && yAxisDeg == 0.0;
    if (aboutZ && std::fabs(zAxisDeg) * (noOfNewStr + 1) > 360.0 &&
        plugin::AskQuestion(
            "%s",
            "The model is being rotated by more than 360 degrees. This could result in "
            "overlapping elements. Do you wish to continue ?") != 1) {
        return;
    }
    const RotationMatrix rotation(xAxisDeg, yAxisDeg, zAxisDeg);
    const Mover move{
        [&rotation](Primitive& element) { element.Rotate(rotation); },
        [&rotation](Assembly& assembly, bool warn) { assembly.Rotate(rotation, warn); }};
    SetSymmetry(0);
    SetImage(0);
    const Positions generation = Positions::Of(lists);
    const int networkCount = GetNetworkCount();
    MoveOrCopy(lists, noOfNewStr, move);
    if (noOfNewStr > 0 && aboutZ && std::fabs(360.0 - (noOfNewStr + 1) * zAxisDeg) < 1.0) {
        SetSymmetry(-noOfNewStr);
        MarkImages(*this, lists, generation, networkCount);
    }
    UpdateNetworkPorts();
    SaveState();
    Redraw();
}

void Model::Reflect(int xAxis, int yAxis, int zAxis) {
    Selection lists = TakeSelection();
    if (lists.IsEmpty()) {
        ReportWarning(kContext, "Nothing selected to reflect ?");
        return;
    }
    const int planes[3] = {xAxis, yAxis, zAxis};
    bool usable = false;
    if (!ConfirmReflection(planes, lists, usable)) {
        Redraw();
        return;
    }
    const Positions original = Positions::Of(lists);
    const int networkCount = GetNetworkCount();
    SetSymmetry(0);
    SetImage(0);
    int symmetry = 0;
    for (int plane = 0; plane < 3; ++plane) {
        if (planes[plane] != 1) continue;
        const Vector3& axis = kAxes[plane];
        const Mover move{[&axis](Primitive& element) { element.ReflectAlongAxis(axis); },
                         [&axis](Assembly& assembly, bool) { assembly.Reflect(axis); }};
        // Each pass mirrors the copies (networks too) of the passes before
        // it; the mirror of position i stands at i plus the pass's size.
        const Positions pass = Positions::Of(lists);
        AppendCopies(lists, Positions(), pass, move, true);
        CopySelectedNetworks(lists, pass, GetNetworkCount());
        symmetry += kPlaneBits[plane];
    }
    for (int i = networkCount + 1; i <= GetNetworkCount(); ++i) GetNetwork(i)->SetSelected(0);
    if (usable && lists.all == 1) {
        SetSymmetry(symmetry);
        MarkImages(*this, lists, original, networkCount);
    }
    UpdateNetworkPorts();
    SaveState();
    Redraw();
}

bool Model::ConfirmReflection(const int planes[3], Selection& selection, bool& usable) {
    SymmetrySectors sectors;
    // A thousandth of the wavelength at the model frequency, in metres.
    const double tolerance = kSpeedOfLight / (frequency_ * 1000.0);
    bool valid = true;
    for (int plane = 0; plane < 3; ++plane) {
        if (planes[plane] == 0) continue;
        const Vector3& axis = kAxes[plane];
        auto check = [&](auto* element) {
            if (element->CheckReflection(sectors, axis, tolerance) == 0) return;
            element->SetColour(kColourReflectionError);
            valid = false;
        };
        for (Segment* segment : selection.segments) check(segment);
        for (Plate* plate : selection.plates) check(plate);
        for (Cylinder* cylinder : selection.cylinders) check(cylinder);
        for (Assembly* assembly : selection.assemblies) {
            if (assembly->CheckReflection(sectors, axis, tolerance) != 1) valid = false;
        }
    }
    // The whole selection must stay clear of every plane asked for, not
    // only of the last one.
    bool occupied = false;
    for (int plane = 0; plane < 3; ++plane) {
        if (planes[plane] != 0 && sectors.CheckAll(kAxes[plane]) != SymmetrySectors::kClear)
            occupied = true;
    }
    usable = valid && !occupied;
    const std::string question = ReflectionQuestion(valid, occupied, selection.all);
    return question.empty() || plugin::AskQuestion("%s", question.c_str()) == 1;
}

void Model::DisconnectSelectedPorts() {
    // Every network of the tree: one read from the structure file may join
    // wires anywhere in the model.
    ForEachNetwork([](NetworkElement& network) {
        for (int port = 1; port <= 2; ++port) {
            NetworkPort* networkPort = network.GetPort(port);
            const Segment* segment = networkPort->GetSegment();
            // Detached for good: the port is not attached again when the
            // state is read back.
            if (segment != nullptr && segment->IsSelected() == 1) networkPort->Disconnect(segment);
        }
    });
    SaveState();
}

int Model::DeleteElements() {
    DisconnectSelectedPorts();
    int anyDeleted = 0;
    const int deleted = DeleteSelected(anyDeleted);
    if (deleted != 0) {
        DeleteEmptySubAssemblies();
        selection_->Clear();
        if (anyDeleted == 1) UpdateSymmetry();
    }
    SaveState();
    UpdateControls();
    return deleted;
}

void Model::DeleteMarkedSegments() {
    UnselectAll(0);
    std::vector<Segment*> segments;
    CollectAllSegments(segments);
    for (Segment* segment : segments) {
        if (segment->IsActive() == 0) segment->SetSelected(1);
    }
    DeleteElements();
}

}  // namespace geomod
