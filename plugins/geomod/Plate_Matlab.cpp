// The plate's struct: read from assembly structs and from the plate editor,
// written for the plate editor.
#include "Colour.h"
#include "FrontEnd.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "Plate.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr const char* kContext = "Plate";

// The kind and the count are tested first because SetFromMatlab reads element 0; an empty struct
// array therefore counts as lacking the field.
bool HasField(const MatlabValue& structure, const char* name) {
    return structure.GetKind() == MatlabValue::Kind::kStruct && structure.Count() > 0 &&
           structure.HasField(name);
}

}  // namespace

void Plate::SetFromMatlab(const MatlabValue& plateStruct) {
    struct FieldReader {
        const char* name;
        void (Plate::*read)(const MatlabValue&);
        const char* missing;
    };
    // The order matters: ExtractActiveEdges checks its length against vertexCount_ and marks
    // existing edges, so the vertices have to be read before it.
    static const FieldReader readers[] = {
        {"vertices", &Plate::ExtractVertices, "Could not find vertices field in Matlab struct"},
        {"activeEdges", &Plate::ExtractActiveEdges,
         "Could not find activeEdges field in Matlab struct"},
        {"transparent", &Plate::ExtractTransparent,
         "Could not find transparent field in Matlab struct"},
        {"layer", &Plate::ExtractLayers, "Could not find layer field in Matlab struct"},
    };
    plugin::WarnOfUnknownFields(plateStruct, {"vertices", "activeEdges", "transparent", "layer"},
                                kContext);
    for (const FieldReader& reader : readers) {
        if (HasField(plateStruct, reader.name)) {
            (this->*reader.read)(plateStruct.Field(0, reader.name));
        } else {
            ReportWarning(kContext, "%s", reader.missing);
        }
    }
}

void Plate::ExtractVertices(const MatlabValue& value) {
    const plugin::MatlabMatrix matrix = plugin::ExtractMatrix(value);
    plugin::RequireFinite(matrix.values, "The plate's vertices");
    // Checked before the old edges are deleted, so a matrix of the wrong width leaves the plate's
    // corners as they were.
    if (matrix.cols != 3) {
        ReportWarning(kContext, "Incorrect number of columns in matrix in ExtractVertices (%i)",
                      static_cast<int>(matrix.cols));
        return;
    }
    const int rows = static_cast<int>(matrix.rows);
    // MATLAB holds the matrix column by column: corner r is (r, r + n, r + 2n).
    auto corner = [&](int r) {
        // With 4 corners, r = 1 takes values 1, 5 and 9 as x, y and z.
        return Vector3(matrix.values[r], matrix.values[r + rows], matrix.values[r + 2 * rows]);
    };
    edges_.DeleteAll();
    vertexCount_ = rows;
    // The modulo closes the ring: with 4 rows the edge from r = 3 ends at corner 0. With 0 rows
    // the loop body never runs, so there is no division by zero.
    for (int r = 0; r < rows; ++r) edges_[r + 1] = new Edge(corner(r), corner((r + 1) % rows));
}

void Plate::ExtractActiveEdges(const MatlabValue& value) {
    const std::vector<double> values = plugin::ExtractArray(value);
    if (static_cast<int>(values.size()) != vertexCount_) {
        ReportWarning(kContext, "Incorrect number of values in ExtractActiveEdges (%i)",
                      static_cast<int>(values.size()));
        return;
    }
    // Only an exact 1 makes an edge active; 0, 2 or 0.5 all make it inactive.
    for (int i = 1; i <= vertexCount_; ++i) edges_[i]->SetActive(values[i - 1] == 1.0 ? 1 : 0);
}

void Plate::ExtractTransparent(const MatlabValue& value) {
    const std::vector<double> values = plugin::ExtractArray(value);
    if (values.size() != 1) {
        ReportWarning(kContext, "Incorrect number of values in ExtractTransparent (%i)",
                      static_cast<int>(values.size()));
        return;
    }
    // The cast drops any fraction, so 0.7 becomes 0.
    transparent_ = static_cast<int>(values[0]);
}

// Layers are appended to those already held, so a caller that wants to replace them must call
// Clear first. A value that is not a cell is taken as one single layer, and an empty cell adds
// none.
void Plate::ExtractLayers(const MatlabValue& value) {
    if (value.GetKind() != MatlabValue::Kind::kCell) {
        AddLayer(new DielectricLayer(value));
        return;
    }
    for (std::size_t i = 0; i < value.Count(); ++i) AddLayer(new DielectricLayer(value.Cell(i)));
}

MatlabValue Plate::GetMatlabValues() const {
    std::vector<double> vertices;
    std::vector<double> active;
    for (int i = 1; i <= vertexCount_; ++i) {
        const Vector3& corner = edges_[i]->Start();
        vertices.insert(vertices.end(), {corner.x, corner.y, corner.z});
        active.push_back(edges_[i]->IsActive() == 1 ? 1.0 : 0.0);
    }
    MatlabValue layers = MatlabValue::Cells({1, static_cast<std::size_t>(layerCount_)});
    // Cells count from 0 and layers from 1. The field is a cell even for one layer or none, which
    // ExtractLayers reads back through its cell branch.
    for (int i = 1; i <= layerCount_; ++i) layers.Cell(i - 1) = layers_[i]->GetMatlabValues();
    const std::size_t n = static_cast<std::size_t>(vertexCount_);
    MatlabValue plate =
        MatlabValue::Structs({1, 1}, {"vertices", "activeEdges", "transparent", "layer"});
    plate.Field(0, "vertices") = plugin::CreateMatlabMatrix(vertices, n, 3);
    plate.Field(0, "activeEdges") = plugin::CreateMatlabMatrix(active, 1, n);
    plate.Field(0, "transparent") = plugin::CreateMatlabScalar(transparent_);
    plate.Field(0, "layer") = layers;
    return plate;
}

// Marks the plate with the editing colour, runs the editor on its struct and applies the answer.
// An empty answer changes nothing and returns 0. Any other is first built as a temporary plate and
// tested, so an answer without vertices is refused for having fewer than 3 corners. An accepted
// answer passes through SetFromMatlab twice, so its field warnings are raised twice as well.
int Plate::EditCallback() {
    SetColour(kColourEditing);
    const MatlabValue answer = RunEditor("orvplate", GetMatlabValues());
    int changed = 0;
    if (!IsEmptyAnswer(answer)) {
        // An answer that makes no plate leaves this one as it was.
        const std::string fault = Plate(answer).ShapeFault();
        if (!fault.empty()) {
            // The throw skips the UpdateColour at the end, so the editing colour has to be taken
            // off here.
            UpdateColour();
            throw HostCallError("Edit: the plate " + fault);
        }
        // Without this the answer's layers would join the old ones: a plate with 2 layers, edited
        // and returned with 2, would end up with 4.
        Clear();
        SetFromMatlab(answer);
        Display();
        changed = 1;
    }
    UpdateColour();
    return changed;
}

}  // namespace geomod
