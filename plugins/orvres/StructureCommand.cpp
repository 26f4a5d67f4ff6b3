/*
 * Answers the structure query by copying a model's stored geometry into MATLAB arrays. Execute
 * checks the arguments, looks the model up in the database and hands it to one builder for
 * segments, one for plates and one for cylinders. The builders read the records through 1-based
 * getters and write 0-based, column-major matrices, so each index is shifted by one on the way.
 * Nothing in the model is changed.
 */
#include "StructureCommand.h"

namespace orvres {

namespace {

// segment count x 7: the ends and the radius of each segment.
MatlabValue Segments(const StructureData& structure) {
    const std::size_t count = static_cast<std::size_t>(structure.GetSegmentCount());
    MatlabValue segments = MatlabValue::Zeros({count, 7});
    for (std::size_t column = 0; column < 7; ++column) {
        for (std::size_t i = 0; i < count; ++i) {
            // Elements lie column by column: with 3 segments, the radius (column 6) of segment 2
            // (i = 1) goes to index 1 + 6 * 3 = 19. The column number is cast straight to
            // SegmentColumn, so the enum's order is the order of the answer's columns.
            segments.Real(i + column * count) = structure.GetSegmentValue(
                static_cast<StructureData::SegmentColumn>(column), static_cast<int>(i + 1));
        }
    }
    return segments;
}

MatlabValue Layers(const PlateData& plate) {
    const std::size_t count = static_cast<std::size_t>(plate.GetLayerCount());
    // The position of a name is the LayerColumn value it is read with, so this list and that enum
    // must keep the same order.
    const char* names[4] = {"thickness", "conductivity", "permittivity", "permeability"};
    MatlabValue layers = MatlabValue::Structs({1, 1}, {names[0], names[1], names[2], names[3]});
    for (int column = 0; column < 4; ++column) {
        MatlabValue values = MatlabValue::Zeros({count, 1});
        for (std::size_t i = 0; i < count; ++i) {
            values.Real(i) = plate.GetLayerValue(static_cast<PlateData::LayerColumn>(column),
                                                 static_cast<int>(i + 1));
        }
        layers.Field(0, names[column]) = values;
    }
    return layers;
}

MatlabValue Plates(const StructureData& structure) {
    const std::size_t count = static_cast<std::size_t>(structure.GetPlateCount());
    MatlabValue plates = MatlabValue::Structs({1, count}, {"layer", "vertex", "active"});
    for (std::size_t p = 0; p < count; ++p) {
        // p + 1 stays within 1 to GetPlateCount, where GetPlate looks up a plate; beyond that it
        // returns nullptr, which must not be dereferenced.
        const PlateData& plate = *structure.GetPlate(static_cast<int>(p + 1));
        const std::size_t corners = static_cast<std::size_t>(plate.GetCornerCount());
        MatlabValue vertex = MatlabValue::Zeros({corners, 3});
        MatlabValue active = MatlabValue::Zeros({corners, 1});
        for (std::size_t c = 0; c < corners; ++c) {
            for (int axis = 0; axis < 3; ++axis) {
                // One row per corner, one column per axis: with 4 corners, the y value (axis 1) of
                // corner 3 (c = 2) goes to index 2 + 1 * 4 = 6. Corners count from 1 in the
                // getter, axes from 0.
                vertex.Real(c + static_cast<std::size_t>(axis) * corners) =
                    plate.GetCorner(static_cast<int>(c + 1), axis);
            }
            active.Real(c) = plate.IsCornerActive(static_cast<int>(c + 1));
        }
        plates.Field(p, "layer") = Layers(plate);
        plates.Field(p, "vertex") = vertex;
        plates.Field(p, "active") = active;
    }
    return plates;
}

// cylinder count x 13.
MatlabValue Cylinders(const StructureData& structure) {
    const std::size_t count = static_cast<std::size_t>(structure.GetCylinderCount());
    MatlabValue cylinders = MatlabValue::Zeros({count, 13});
    for (std::size_t i = 0; i < count; ++i) {
        const CylinderData& c = *structure.GetCylinder(static_cast<int>(i + 1));
        // The order here is the column order of the answer; a script that reads columns by number
        // depends on it.
        const double row[13] = {c.GetRadiusX(),
                                c.GetRadiusY(),
                                c.GetLength(),
                                c.GetElevation1(),
                                c.GetElevation2(),
                                static_cast<double>(c.GetTopDiffraction()),
                                static_cast<double>(c.GetBottomDiffraction()),
                                c.GetLocation(0),
                                c.GetLocation(1),
                                c.GetLocation(2),
                                c.GetOrientation(0),
                                c.GetOrientation(1),
                                c.GetOrientation(2)};
        // Spreads the row over the columns: with 2 cylinders, the first location value (column 7)
        // of the second goes to 1 + 7 * 2 = 15.
        for (std::size_t column = 0; column < 13; ++column)
            cylinders.Real(i + column * count) = row[column];
    }
    return cylinders;
}

}  // namespace

MatlabValue StructureCommand::Execute(const std::vector<MatlabValue>& arguments) const {
    // The command text counts as an argument, so 2 means the text and one model number. Fail has
    // to end the call, since arguments[1] is read next.
    if (arguments.size() != 2) Fail("Use : orvres ('structure', modelNo)");
    const int modelNo =
        IntegerArgument(arguments[1], "Use : orvres ('structure', modelNo), requires integer");
    const StructureData* structure = database_->GetStructure(modelNo);
    // An unknown model is no error: the call prints its line and answers 0.
    if (structure == nullptr) {
        Print("No model number " + std::to_string(modelNo) + "\n");
        return CreateZeroResult();
    }
    MatlabValue answer = MatlabValue::Structs({1, 1}, {"momsegments", "gtdplate", "gtdcyl"});
    answer.Field(0, "momsegments") = Segments(*structure);
    // Without plates or cylinders the field stays as Structs made it, whereas momsegments is
    // assigned even for no segments, as a 0 x 7 matrix.
    if (structure->GetPlateCount() > 0) answer.Field(0, "gtdplate") = Plates(*structure);
    if (structure->GetCylinderCount() > 0) answer.Field(0, "gtdcyl") = Cylinders(*structure);
    return answer;
}

}  // namespace orvres
