// The elements' geometry cards in the deck: one GW per wire, PL with its DL
// and CR cards per plate, CY, CB and MC per cylinder; images and wires of no
// length write none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Assembly.h"
#include "GeomodHost.h"
#include "ORVOFile.h"

namespace geomod {
namespace {

using plugin::MatlabValue;
using test::CellRow;
using test::HostTest;
using test::Rows;
using test::Struct;

class GeometryCardsTest : public HostTest {
protected:
    // The card names that the elements of assembly write, in order.
    std::vector<std::string> CardsOf(Assembly& assembly) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("geomod-cards-" + std::to_string(::getpid()) + ".nec"))
                                     .string();
        {
            ORVOFile deck;
            EXPECT_EQ(deck.Open(path.c_str(), "wt"), 1);
            assembly.WriteGeometry(deck);
        }
        std::ifstream text(path);
        std::vector<std::string> cards;
        for (std::string line; std::getline(text, line);) cards.push_back(line.substr(0, 2));
        std::filesystem::remove(path);
        return cards;
    }
};

TEST_F(GeometryCardsTest, EveryRealElementWritesItsCardsInTreeOrder) {
    const auto segment = [](double length) {
        return Struct({{"end1", Rows(3, 1, {0, 0, 0})},
                       {"end2", Rows(3, 1, {0, 0, length})},
                       {"radius", MatlabValue::Scalar(0.001)}});
    };
    MatlabValue wire = segment(1);
    MatlabValue point = segment(0);
    MatlabValue plate = Struct({{"vertices", Rows(3, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0})},
                                {"activeEdges", Rows(1, 3, {1, 1, 1})},
                                {"transparent", MatlabValue::Scalar(0)},
                                {"layer", Struct({{"thickness", MatlabValue::Scalar(0.01)},
                                                  {"conductivity", MatlabValue::Scalar(0)},
                                                  {"permittivity", MatlabValue::Scalar(4)},
                                                  {"permeability", MatlabValue::Scalar(1)}})}});
    MatlabValue tube = Struct(
        {{"location", Rows(1, 3, {0, 0, 5})},
         {"orientation", Rows(1, 3, {0, 0, 0})},
         {"length", MatlabValue::Scalar(2)},
         {"xRadius", MatlabValue::Scalar(1)},
         {"yRadius", MatlabValue::Scalar(1)},
         {"top",
          Struct({{"active", MatlabValue::Scalar(1)}, {"elevation", MatlabValue::Scalar(0)}})},
         {"bottom",
          Struct({{"active", MatlabValue::Scalar(1)}, {"elevation", MatlabValue::Scalar(0)}})}});
    Assembly inner(Struct({{"name", MatlabValue::Text("inner")}, {"cylinders", tube}}), nullptr, 1);
    Assembly outer(
        Struct({{"name", MatlabValue::Text("outer")},
                {"segments", CellRow({wire, point})},
                {"plates", plate},
                {"assemblies",
                 CellRow({Struct({{"name", MatlabValue::Text("inner")}, {"cylinders", tube}})})}}),
        nullptr, 1);
    EXPECT_EQ(CardsOf(outer),
              std::vector<std::string>({"GW", "PL", "DL", "CR", "CR", "CR", "CY", "CB", "MC"}));
    outer.SetImage(1);
    EXPECT_TRUE(CardsOf(outer).empty());
    EXPECT_EQ(CardsOf(inner), std::vector<std::string>({"CY", "CB", "MC"}));
}

}  // namespace
}  // namespace geomod
