// Plates and their edges and layers: the struct, the drawing, the editor,
// the transforms and the structure-file record.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GeomodHost.h"
#include "HostArray.h"
#include "MatlabArrays.h"
#include "MexBridge.h"
#include "Plate.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::CellRow;
using test::HostTest;
using test::Rows;
using test::Struct;

MatlabValue Layer(double thickness, double conductivity, double permittivity, double permeability) {
    return Struct({{"thickness", MatlabValue::Scalar(thickness)},
                   {"conductivity", MatlabValue::Scalar(conductivity)},
                   {"permittivity", MatlabValue::Scalar(permittivity)},
                   {"permeability", MatlabValue::Scalar(permeability)}});
}

// The unit square in z = 0 with corners counter-clockwise.
MatlabValue SquareStruct(const MatlabValue& layer) {
    return Struct({{"vertices", Rows(4, 3, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})},
                   {"activeEdges", Rows(1, 4, {1, 0, 2, 1})},
                   {"transparent", MatlabValue::Scalar(1.7)},
                   {"layer", layer}});
}

class PlateTest : public HostTest {};

TEST_F(PlateTest, StructGivesCornersEdgesActiveFlagsAndLayers) {
    Plate plate(SquareStruct(CellRow({Layer(0.001, 0.5, 4, 1), Layer(0.002, 0, 2, 3)})));
    ASSERT_EQ(plate.GetVertexCount(), 4);
    EXPECT_TRUE(plate.GetEdge(1)->Start() == Vector3(0, 0, 0));
    EXPECT_TRUE(plate.GetEdge(4)->End() == Vector3(0, 0, 0));
    // Only the exact value 1 marks an active edge.
    const int active[] = {1, 0, 0, 1};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(plate.GetEdge(i)->IsActive(), active[i - 1]) << i;
    EXPECT_EQ(plate.IsTransparent(), 1);
    ASSERT_EQ(plate.GetLayerCount(), 2);
    EXPECT_EQ(plate.GetLayer(1)->GetConductivity(), 0.5);
    EXPECT_EQ(plate.GetLayer(2)->GetPermeability(), 3);
    // The struct reader leaves the normal until the first move.
    EXPECT_TRUE(plate.GetNormal() == Vector3());
    plate.Translate(Vector3(0, 0, 2));
    EXPECT_TRUE(plate.GetNormal() == Vector3(0, 0, 1));
    EXPECT_TRUE(plate.GetEdge(3)->Start() == Vector3(1, 1, 2));
    EXPECT_TRUE(Dialogs(TakeCalls()).empty());
}

TEST_F(PlateTest, LayerFieldAsOneStructOrAnEmptyCell) {
    Plate one(SquareStruct(Layer(0.001, 0, 1, 1)));
    EXPECT_EQ(one.GetLayerCount(), 1);
    Plate none(SquareStruct(CellRow({})));
    EXPECT_EQ(none.GetLayerCount(), 0);
}

TEST_F(PlateTest, WrongFieldsAreWarnedAboutAndTheRestIsRead) {
    Plate plate(Struct({{"vertices", Rows(2, 2, {0, 0, 1, 1})},
                        {"activeEdges", Rows(1, 3, {1, 1, 1})},
                        {"layer", Struct({{"thickness", MatlabValue::Scalar(0.002)},
                                          {"permittivity", Rows(1, 2, {2, 3})}})}}));
    EXPECT_EQ(plate.GetVertexCount(), 0);
    ASSERT_EQ(plate.GetLayerCount(), 1);
    EXPECT_EQ(plate.GetLayer(1)->GetThickness(), 0.002);
    EXPECT_EQ(plate.GetLayer(1)->GetPermittivity(), 1);
    EXPECT_EQ(Dialogs(TakeCalls()),
              std::vector<std::string>(
                  {"Plate: Incorrect number of columns in matrix in ExtractVertices (2)",
                   "Plate: Incorrect number of values in ExtractActiveEdges (3)",
                   "Plate: Could not find transparent field in Matlab struct",
                   "DielectricLayer: Conductivity parameter not specified",
                   "DielectricLayer: Incorrect number of values in Constructor (2)",
                   "DielectricLayer: Permeability parameter not specified"}));
}

TEST_F(PlateTest, NonNumericVerticesEndTheCall) {
    EXPECT_THROW(Plate(Struct({{"vertices", MatlabValue::Text("abc")}})), HostCallError);
}

TEST_F(PlateTest, DrawsOnePatchAndALinePerEdgeWithTheClickCallback) {
    Plate plate(SquareStruct(CellRow({})));
    TakeCalls();
    plate.Display();
    ASSERT_EQ(plate.GetHandleCount(), 5);
    const double patch = plate.GetHandle(1);
    EXPECT_EQ(Graphics().TypeOf(patch), "patch");
    EXPECT_EQ(ColourOf(patch, "FaceColor"), std::vector<double>({0, 0, 255}));
    const double colours[4][3] = {{128, 0, 0}, {173, 216, 230}, {173, 216, 230}, {128, 0, 0}};
    for (int i = 2; i <= 5; ++i) {
        const double line = plate.GetHandle(i);
        EXPECT_EQ(Graphics().TypeOf(line), "line");
        EXPECT_EQ(ColourOf(line, "color"), std::vector<double>(colours[i - 2], colours[i - 2] + 3));
        EXPECT_EQ(Graphics().PropertyOf(line, "LineWidth")->real, std::vector<double>{3});
    }
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Graphics().PropertyOf(plate.GetHandle(i), "ButtonDownFcn")->characters,
                  "orvoincb ('SelectByHandle')");
    }
    // Selection colours the patch only.
    plate.SetSelected(1);
    EXPECT_EQ(ColourOf(patch, "FaceColor"), std::vector<double>({255, 0, 0}));
    EXPECT_EQ(ColourOf(plate.GetHandle(2), "color"), std::vector<double>({128, 0, 0}));
    // A redraw replaces the drawing.
    plate.Display();
    EXPECT_FALSE(Graphics().Exists(patch));
    EXPECT_EQ(Graphics().Live("line").size(), 4u);
}

// The face as drawn: the rows of the patch call's Faces (1-based corners)
// and Vertices (x y z) matrices.
struct DrawnFace {
    std::vector<std::array<std::size_t, 3>> faces;
    std::vector<Vector3> vertices;
};

DrawnFace FaceOf(const mexhost::HostFunctionCall& patch) {
    DrawnFace drawn;
    for (std::size_t i = 0; i + 1 < patch.arguments.size(); ++i) {
        const std::string name = patch.arguments[i]->characters;
        const mxArray& value = *patch.arguments[i + 1];
        const std::size_t rows = value.dimensions.empty() ? 0 : value.dimensions[0];
        for (std::size_t r = 0; name == "Faces" && r < rows; ++r) {
            drawn.faces.push_back({static_cast<std::size_t>(value.real[r]) - 1,
                                   static_cast<std::size_t>(value.real[r + rows]) - 1,
                                   static_cast<std::size_t>(value.real[r + 2 * rows]) - 1});
        }
        for (std::size_t r = 0; name == "Vertices" && r < rows; ++r)
            drawn.vertices.emplace_back(value.real[r], value.real[r + rows],
                                        value.real[r + 2 * rows]);
    }
    return drawn;
}

// The gnuplot toolkit fills only three-cornered faces in 3-D: a plate's
// face is drawn as triangles of its corners that cover it exactly, concave
// or not, in any plane and either turn. Truth: each polygon's area by hand
// (the U of a 3 x 2 rectangle less its 1 x 1 notch is 5; tilting keeps
// areas). A triangle filled outside the plate turns against the others, or
// adds to the area; 1e-12 is the rounding of sums of a few unit areas.
TEST_F(PlateTest, FaceIsDrawnAsTrianglesCoveringItExactly) {
    const std::vector<std::array<double, 2>> u = {{0, 0}, {3, 0}, {3, 2}, {2, 2},
                                                  {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const double c = std::cos(0.5);
    const double s = std::sin(0.5);
    auto flat = [](double x, double y) { return Vector3(x, y, 0); };
    auto tilted = [&](double x, double y) { return Vector3(x, y * c, 1 + y * s); };
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        double area;
    };
    std::vector<Case> cases = {{"square", {flat(0, 0), flat(1, 0), flat(1, 1), flat(0, 1)}, 1},
                               {"U", {}, 5},
                               {"tilted U", {}, 5},
                               {"U turning the other way", {}, 5}};
    for (const auto& [x, y] : u) {
        cases[1].corners.push_back(flat(x, y));
        cases[2].corners.push_back(tilted(x, y));
        cases[3].corners.insert(cases[3].corners.begin(), flat(x, y));
    }
    for (const Case& plate : cases) {
        std::vector<double> rows;
        for (const Vector3& corner : plate.corners)
            rows.insert(rows.end(), {corner.x, corner.y, corner.z});
        const std::size_t n = plate.corners.size();
        Plate drawnPlate(Struct({{"vertices", Rows(n, 3, rows)},
                                 {"activeEdges", Rows(1, n, std::vector<double>(n, 1))},
                                 {"transparent", MatlabValue::Scalar(0)},
                                 {"layer", CellRow({})}}));
        TakeCalls();
        drawnPlate.Display();
        const std::vector<mexhost::HostFunctionCall> calls = TakeCalls();
        ASSERT_EQ(calls.at(0).name, "patch") << plate.name;
        const DrawnFace drawn = FaceOf(calls[0]);
        ASSERT_EQ(drawn.vertices.size(), n) << plate.name;
        ASSERT_EQ(drawn.faces.size(), n - 2) << plate.name;
        Vector3 normal;
        for (std::size_t i = 0; i < n; ++i)
            normal += plate.corners[i].Cross(plate.corners[(i + 1) % n]);
        normal.Normalize();
        double area = 0.0;
        for (const auto& face : drawn.faces) {
            const Vector3& a = drawn.vertices.at(face[0]);
            const Vector3 twice =
                (drawn.vertices.at(face[1]) - a).Cross(drawn.vertices.at(face[2]) - a);
            EXPECT_GT(twice.Dot(normal), 0.0) << plate.name;
            area += twice.Length() / 2.0;
        }
        EXPECT_NEAR(area, plate.area, 1e-12) << plate.name;
    }
}

TEST_F(PlateTest, EditorAnswerReplacesThePlateAndCancelRestoresItsColour) {
    Plate plate(SquareStruct(CellRow({Layer(0.001, 0.5, 4, 1)})));
    plate.Display();
    TakeCalls();
    Script("orvrun", MatlabValue());
    EXPECT_EQ(plate.EditCallback(), 0);
    std::vector<mexhost::HostFunctionCall> calls = TakeCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(ColourOf(plate.GetHandle(1), "FaceColor"), std::vector<double>({0, 0, 255}));
    // The struct handed to the editor.
    const mexhost::HostFunctionCall* run = nullptr;
    for (const auto& call : calls) {
        if (call.name == "orvrun") run = &call;
    }
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->arguments[0]->characters, "orvplate");
    const MatlabValue sent = plugin::FromMex(run->arguments[1].get());
    EXPECT_EQ(sent.FieldNames(),
              std::vector<std::string>({"vertices", "activeEdges", "transparent", "layer"}));
    EXPECT_EQ(plugin::ExtractArray(sent.Field(0, "vertices")),
              std::vector<double>({0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(plugin::ExtractArray(sent.Field(0, "activeEdges")),
              std::vector<double>({1, 0, 0, 1}));
    EXPECT_EQ(sent.Field(0, "layer").Dimensions(), std::vector<std::size_t>({1, 1}));

    Script("orvrun", Struct({{"vertices", Rows(3, 3, {0, 0, 0, 2, 0, 0, 0, 2, 0})},
                             {"activeEdges", Rows(1, 3, {1, 1, 1})},
                             {"transparent", MatlabValue::Scalar(0)},
                             {"layer", CellRow({})}}));
    EXPECT_EQ(plate.EditCallback(), 1);
    EXPECT_EQ(plate.GetVertexCount(), 3);
    EXPECT_EQ(plate.GetLayerCount(), 0);
    EXPECT_EQ(plate.GetHandleCount(), 4);
}

TEST_F(PlateTest, ReflectionMirrorsTheCornersAndTheNormal) {
    Plate plate(SquareStruct(CellRow({})));
    plate.Translate(Vector3(0, 0, 1));
    plate.ReflectAlongAxis(Vector3(1, 0, 0));
    EXPECT_TRUE(plate.GetEdge(2)->Start() == Vector3(-1, 0, 1));
    // A mirror image runs the other way round.
    EXPECT_TRUE(plate.GetNormal() == Vector3(0, 0, -1));
    plate.Rotate(RotationMatrix(0, 0, 90));
    EXPECT_TRUE(plate.GetEdge(2)->Start() == Vector3(0, -1, 1));
}

TEST_F(PlateTest, RecordRoundTripsCornersFlagsLayersAndNormal) {
    Plate written(SquareStruct(CellRow({Layer(0.001, 0.5, 4, 1)})));
    written.Translate(Vector3(0.1, 0.2, 1.0 / 3.0));
    std::FILE* file = std::tmpfile();
    written.Write(file);
    std::rewind(file);
    Plate read(file);
    std::fclose(file);
    ASSERT_EQ(read.GetVertexCount(), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(read.GetEdge(i)->Start() == written.GetEdge(i)->Start()) << i;
        EXPECT_EQ(read.GetEdge(i)->IsActive(), written.GetEdge(i)->IsActive()) << i;
    }
    EXPECT_TRUE(read.GetNormal() == Vector3(0, 0, 1));
    EXPECT_EQ(read.IsTransparent(), 1);
    ASSERT_EQ(read.GetLayerCount(), 1);
    EXPECT_EQ(read.GetLayer(1)->GetThickness(), 0.001);
    EXPECT_EQ(read.GetLayer(1)->GetConductivity(), 0.5);
    EXPECT_EQ(read.GetLayer(1)->GetPermittivity(), 4);
}

TEST_F(PlateTest, LayerRecordKeepsTheDeclaredOrder) {
    DielectricLayer layer(0.001, 0.5, 4, 1);
    std::FILE* file = std::tmpfile();
    layer.Write(file);
    std::rewind(file);
    char text[64] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, file), 18u);
    std::fclose(file);
    EXPECT_STREQ(text, "1 \n0.001 4 1 0.5 \n");
}

// A plate of the given corners (in order), turned by rotation and moved by
// offset.
Plate PlateOf(const std::vector<Vector3>& corners, const RotationMatrix& rotation,
              const Vector3& offset) {
    const int n = static_cast<int>(corners.size());
    PVector<Edge> edges(corners.size() + 1);
    for (int i = 1; i <= n; ++i) {
        edges[i] = new Edge(corners[static_cast<std::size_t>(i - 1)],
                            corners[static_cast<std::size_t>(i % n)]);
    }
    Plate plate(n, 0, edges);
    plate.Rotate(rotation);
    plate.Translate(offset);
    return plate;
}

// Polygons in z = 0 whose edges cross or touch away from the corner that
// adjacent edges share, and faces that do not; each also turned into a
// tilted plane off the origin, where the check takes the plate's own plane.
// The first pair found (first < second) is named.
TEST_F(PlateTest, EdgesThatCrossOrTouchAreFoundInThePlatesPlane) {
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        int first;  // 0: a face
        int second;
    };
    const std::vector<Case> cases = {
        {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0, 0},
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, 0},
        {"concave chevron", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0.5, 0}, {0, 2, 0}}, 0, 0},
        // The notch's corner 1e-3 from edge 1, far beyond the resolution (a
        // millionth of the farthest corner's distance from the origin).
        {"deep notch", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 0.001, 0}, {0, 1, 0}}, 0, 0},
        {"bow tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 3},
        {"uneven bow tie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 1, 0}}, 1, 3},
        {"squares touching at a corner",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}},
         2,
         6},
        // Corner 4 on edge 1.
        {"corner on an edge", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 0, 0}, {0, 1, 0}}, 1, 3},
        {"fold back", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, 2},
        {"corners on one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1, 3},
    };
    const struct {
        RotationMatrix rotation;
        Vector3 offset;
    } placements[] = {{RotationMatrix(), Vector3()},
                      {RotationMatrix(30, 40, 50), Vector3(5, -3, 2)}};
    for (const Case& c : cases) {
        for (const auto& placement : placements) {
            SCOPED_TRACE(c.name);
            const Plate plate = PlateOf(c.corners, placement.rotation, placement.offset);
            int first = 0;
            int second = 0;
            EXPECT_EQ(plate.CrossingEdges(first, second), c.first != 0);
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(second, c.second);
            EXPECT_EQ(plate.ShapeFault().empty(), c.first == 0) << plate.ShapeFault();
        }
    }
}

TEST_F(PlateTest, ShapeFaultNamesTheEdgesOrTheMissingCorners) {
    EXPECT_EQ(PlateOf({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, RotationMatrix(), Vector3())
                  .ShapeFault(),
              "has edges 1 and 3 that cross or touch: a plate's edges may meet only at the "
              "corner they share");
    EXPECT_EQ(PlateOf({{0, 0, 0}, {1, 1, 0}}, RotationMatrix(), Vector3()).ShapeFault(),
              "has fewer than 3 corners: its vertices must be an n x 3 matrix, n at least 3");
}

TEST_F(PlateTest, CopyHasItsOwnEdgesAndNoDrawing) {
    Plate plate(SquareStruct(CellRow({Layer(0.001, 0.5, 4, 1)})));
    plate.AddGroupName("x001");
    plate.Display();
    Plate copy(plate);
    EXPECT_EQ(copy.GetHandleCount(), 0);
    EXPECT_EQ(copy.GetGroupCount(), 1);
    copy.Translate(Vector3(1, 0, 0));
    EXPECT_TRUE(plate.GetEdge(1)->Start() == Vector3(0, 0, 0));
    EXPECT_EQ(copy.GetLayer(1)->GetPermittivity(), 4);
    EXPECT_EQ(copy.GetEdge(2)->IsActive(), 0);
}

}  // namespace
}  // namespace geomod
