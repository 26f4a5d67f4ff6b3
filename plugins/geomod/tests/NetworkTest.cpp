// Networks between segments: ports attached and detached, NT and TL cards,
// structs, copies and records, and ports attached again after a read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DeckText.h"
#include "MatlabArrays.h"
#include "MatlabNumbers.h"
#include "NetworkElement.h"
#include "ORVOFile.h"
#include "ReportError.h"
#include "ScriptedHost.h"
#include "Segment.h"

namespace {

using geomod::NetworkElement;
using geomod::NetworkPort;
using geomod::ORVOFile;
using geomod::Segment;
using geomod::TransmissionLine;
using geomod::TwoPortNetwork;
using geomod::test::CardsOf;
using geomod::test::RecordInput;
using geomod::test::RecordOf;
using geomod::test::ScriptedHost;
using plugin::MatlabValue;

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedHost::Instance().Reset();
        wire1_.SetTag(3);
        wire2_.SetTag(12);
    }

    static std::vector<std::string> Messages() {
        std::vector<std::string> messages;
        for (const auto& d : ScriptedHost::Instance().Dialogs())
            messages.push_back(d.title + ": " + d.message);
        return messages;
    }
    static std::string Card(const NetworkElement& network) {
        return CardsOf([&](ORVOFile& d) { network.WriteGeometry(d); });
    }
    // The segment whose wire holds point, as the assembly finds it.
    Segment* Find(const Vector3& point) {
        double depth = 0.0;
        for (Segment* wire : {&wire1_, &wire2_}) {
            if (wire->Contains(point, depth) != 0) return wire;
        }
        return nullptr;
    }

    Segment wire1_{Vector3(0, 0, 0), Vector3(0, 0, 0.1), 0.001, 1e10};
    Segment wire2_{Vector3(1, 0, 0), Vector3(1, 0, 0.1), 0.001, 1e10};
};

TEST_F(NetworkTest, CardsNameBothPortTagsAndACrossedLineIsNegative) {
    const TwoPortNetwork network(&wire1_, &wire2_, Complex(1e-3, -2e-3), Complex(0, 5e-4),
                                 Complex(0.25, 0));
    EXPECT_EQ(Card(network),
              "NT  3    1   12    1  0.001000 -0.002000  0.000000  5.0E-04  0.250000  0.000000\n");
    TransmissionLine line(&wire1_, &wire2_, 50, 0.25f, 1, Complex(0, 0.02), Complex());
    EXPECT_EQ(Card(line),
              "TL  3    1   12    1 -50.00000  0.250000  0.000000  0.020000  0.000000  0.000000\n");
    // Images are written too, two-port networks as well as lines.
    line.SetImage(1);
    TwoPortNetwork image(&wire1_, &wire2_, Complex(1, 0), Complex(), Complex(1, 0));
    image.SetImage(1);
    EXPECT_EQ(Card(line).substr(0, 2), "TL");
    EXPECT_EQ(Card(image).substr(0, 2), "NT");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(NetworkTest, NoCardWhileAPortHasNoWrittenSegment) {
    TwoPortNetwork network(&wire1_, &wire2_, Complex(1, 0), Complex(), Complex(1, 0));
    TransmissionLine line(&wire1_, nullptr, 50, 1, 0, Complex(), Complex());
    EXPECT_EQ(Card(line), "");
    network.Disconnect(&wire2_);
    EXPECT_EQ(network.GetPort(1)->GetSegment(), &wire1_);
    EXPECT_EQ(network.GetPort(2)->IsConnected(), 0);
    EXPECT_EQ(Card(network), "");
    // A zero-length segment gets no tag in the deck: no card names it.
    Segment point(Vector3(2, 0, 0), Vector3(2, 0, 0), 0.001, 1e10);
    point.SetTag(7);
    TransmissionLine toPoint(&wire1_, &point, 50, 1, 0, Complex(), Complex());
    EXPECT_EQ(Card(toPoint), "");
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "TransmissionLine: Unconnected transmission line ignored",
                              "TwoPortNetwork: Unconnected network ignored",
                              "TransmissionLine: Unconnected transmission line ignored"}));
}

TEST_F(NetworkTest, PortsFollowTheirSegmentsAndClonesStartUnconnected) {
    TransmissionLine line(&wire1_, &wire2_, 75, 2, 0, Complex(), Complex());
    EXPECT_TRUE(line.GetPort(2)->GetPosition() == Vector3(1, 0, 0.05));
    wire2_.Translate(Vector3(0, 1, 0));
    line.UpdatePorts();
    EXPECT_TRUE(line.GetPort(2)->GetPosition() == Vector3(1, 1, 0.05));
    const std::unique_ptr<NetworkElement> clone(line.Clone());
    EXPECT_EQ(clone->GetType(), NetworkElement::kTransmissionLine);
    EXPECT_EQ(clone->GetPort(1)->GetSegment(), nullptr);
    EXPECT_EQ(clone->GetPort(2)->GetPortNumber(), 2);
    EXPECT_EQ(clone->GetPort(2)->IsConnected(), 0);
    EXPECT_EQ(line.GetPort(3), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"TransmissionLine: Request for port No. 3"});
}

TEST_F(NetworkTest, RecordsReadBackAndPortsAttachAgain) {
    const TwoPortNetwork network(&wire1_, &wire2_, Complex(1.5e-9, -2e-7), Complex(3e5, 0.125),
                                 Complex(-1e-12, 7));
    TransmissionLine line(&wire2_, nullptr, 300, 1.23456e-4f, 1, Complex(2e-8, 0),
                          Complex(0, -0.5));
    const std::string networkRecord = RecordOf([&](std::FILE* f) { network.Write(f); });
    const std::string lineRecord = RecordOf([&](std::FILE* f) { line.Write(f); });
    EXPECT_NE(lineRecord.find("2 \n300.000000 0.000123456004 1 "), std::string::npos) << lineRecord;
    RecordInput networkInput(networkRecord);
    TwoPortNetwork readNetwork(networkInput.File());
    RecordInput lineInput(lineRecord);
    TransmissionLine readLine(lineInput.File());
    ASSERT_EQ(readNetwork.IsComplete(), 1);
    ASSERT_EQ(readLine.IsComplete(), 1);
    const auto find = [this](const Vector3& point) { return Find(point); };
    readNetwork.Reconnect(find);
    readLine.Reconnect(find);
    EXPECT_EQ(readNetwork.GetPort(1)->GetSegment(), &wire1_);
    EXPECT_EQ(readNetwork.GetPort(2)->GetSegment(), &wire2_);
    EXPECT_EQ(readLine.GetPort(1)->GetSegment(), &wire2_);
    EXPECT_EQ(readLine.GetPort(2)->GetSegment(), nullptr);
    EXPECT_EQ(Card(readNetwork), Card(network));
    EXPECT_EQ(RecordOf([&](std::FILE* f) { readLine.Write(f); }), lineRecord);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(NetworkTest, PortWhosePlaceHoldsNoSegmentWarnsAndStaysMarked) {
    const TwoPortNetwork network(&wire1_, &wire2_, Complex(1, 0), Complex(), Complex(1, 0));
    const std::string record = RecordOf([&](std::FILE* f) { network.Write(f); });
    RecordInput input(record);
    TwoPortNetwork read(input.File());
    wire2_.Translate(Vector3(5, 0, 0));
    read.Reconnect([this](const Vector3& point) { return Find(point); });
    EXPECT_EQ(read.GetPort(2)->GetSegment(), nullptr);
    EXPECT_EQ(read.GetPort(2)->IsConnected(), 1);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Assembly: Read in an unconnected network port"});
}

TEST_F(NetworkTest, VersionOneLineRecordReadsAsCrossed) {
    RecordInput input(
        "1 \n1\nNULL\n1 0 0 0 \n1 \n1 \n1\nNULL\n1 0 0 0 \n1 \n0 0 0 1 0 \n"
        "1 \n1\nNULL\n1 0 0 0 \n1 \n1 0 0 2 0 \n1 \n50.000000 2.000000 0.000000 0.000000 0.000000 "
        "0.000000 \n");
    TransmissionLine line(input.File());
    ASSERT_EQ(line.IsComplete(), 1);
    EXPECT_EQ(plugin::ExtractDouble(line.GetMatlabValues().Field(0, "crossed")), 1);
}

TEST_F(NetworkTest, EditorAnswersMakeTheirKind) {
    MatlabValue line =
        MatlabValue::Structs({1, 1}, {"type", "zo", "len", "crossed", "admit1", "admit2"});
    line.Field(0, "type") = plugin::CreateMatlabString("TL");
    line.Field(0, "zo") = MatlabValue::Scalar(600);
    line.Field(0, "len") = MatlabValue::Scalar(3);
    line.Field(0, "crossed") = MatlabValue::Scalar(1.9);
    line.Field(0, "admit1") = plugin::CreateMatlabComplex(Complex());
    line.Field(0, "admit2") = plugin::CreateMatlabComplex(Complex(0, 1));
    const std::unique_ptr<NetworkElement> made(geomod::CreateNetwork(line));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), NetworkElement::kTransmissionLine);
    const MatlabValue values = made->GetMatlabValues();
    EXPECT_EQ(plugin::ExtractDouble(values.Field(0, "crossed")), 1);
    EXPECT_EQ(plugin::ExtractDouble(values.Field(0, "port1Seg")), 0);
    // A cancelled editor.
    EXPECT_EQ(geomod::CreateNetwork(MatlabValue()), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>());
}

// The fault: a network struct of an unknown type made no network after a
// warning, and AddNetwork returned as if done; one without a type ended with
// an error that named no struct.
TEST_F(NetworkTest, StructsWithoutAKnownTypeEndTheCallNamingTheField) {
    MatlabValue noType = MatlabValue::Structs({1, 1}, {"zo"});
    noType.Field(0, "zo") = MatlabValue::Scalar(50);
    MatlabValue stub = MatlabValue::Structs({1, 1}, {"type", "zo"});
    stub.Field(0, "type") = plugin::CreateMatlabString("Stub");
    stub.Field(0, "zo") = MatlabValue::Scalar(50);
    MatlabValue numbered = stub;
    numbered.Field(0, "type") = MatlabValue::Scalar(2);
    const std::pair<MatlabValue, std::string> cases[] = {
        {noType, "The network struct needs the field 'type': TL or TPNW"},
        {stub, "The network struct's field 'type' holds 'Stub', which is none of TL or TPNW"},
        {numbered, "The network struct's field 'type' is no text: TL or TPNW"}};
    for (const auto& [networkStruct, message] : cases) {
        try {
            delete geomod::CreateNetwork(networkStruct);
            ADD_FAILURE() << "taken: " << message;
        } catch (const HostCallError& failure) {
            EXPECT_EQ(std::string(failure.what()), message);
        }
    }
    EXPECT_EQ(Messages(), std::vector<std::string>());
}

// The x, y and z matrices of a line call, column by column.
std::vector<std::vector<double>> LineValues(const std::vector<MatlabValue>& call) {
    return {plugin::ExtractArray(call.at(0)), plugin::ExtractArray(call.at(1)),
            plugin::ExtractArray(call.at(2))};
}

TEST_F(NetworkTest, DrawnAsTheMiddleThirdWithEachPortLineToIt) {
    TwoPortNetwork network(&wire1_, &wire2_, Complex(1, 0), Complex(), Complex(1, 0));
    ScriptedHost::Instance().Answer("line", MatlabValue::Scalar(5));
    network.Display();
    const auto lines = ScriptedHost::Instance().CallsOf("line");
    ASSERT_EQ(lines.size(), 3u);
    // The network's two columns: one third to two thirds, and a point at
    // the middle.
    const auto body = LineValues(lines[0]);
    EXPECT_EQ(lines[0].at(0).Dimensions(), (std::vector<std::size_t>{2, 2}));
    EXPECT_NEAR(body[0][0], 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(body[0][1], 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(body[0][2], 0.5, 1e-12);
    EXPECT_NEAR(body[0][3], 0.5, 1e-12);
    const auto port2 = LineValues(lines[2]);
    EXPECT_EQ(port2[0], (std::vector<double>{1, 2.0 / 3.0}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(NetworkTest, DrawingAnsweredWithTheWrongHandleCountIsReported) {
    TwoPortNetwork network(&wire1_, &wire2_, Complex(1, 0), Complex(), Complex(1, 0));
    ScriptedHost::Instance().Answer("line", MatlabValue::Column({5, 6, 7}));
    network.Display();
    EXPECT_EQ(Messages().at(0), "TwoPortNetwork: Expected 2 display handles, received 3");
}

TEST_F(NetworkTest, PortWithoutSegmentIsDottedAndEditsKeepValuesWhenCancelled) {
    TransmissionLine line(&wire1_, &wire2_, 50, 1, 0, Complex(), Complex());
    line.Disconnect(&wire2_);
    ScriptedHost::Instance().Answer("line", MatlabValue::Scalar(5));
    line.Display();
    bool dotted = false;
    for (const auto& set : ScriptedHost::Instance().CallsOf("set"))
        dotted = dotted || plugin::ExtractString(set.at(1)) == "LineStyle";
    EXPECT_TRUE(dotted);
    EXPECT_EQ(line.EditCallback(), 0);
    MatlabValue answer = line.GetMatlabValues();
    answer.Field(0, "zo") = MatlabValue::Scalar(75);
    ScriptedHost::Instance().Answer("orvrun", answer);
    EXPECT_EQ(line.EditCallback(), 1);
    const auto runs = ScriptedHost::Instance().CallsOf("orvrun");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(plugin::ExtractString(runs[0].at(0)), "orvtline");
    EXPECT_EQ(plugin::ExtractDouble(line.GetMatlabValues().Field(0, "zo")), 75);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
