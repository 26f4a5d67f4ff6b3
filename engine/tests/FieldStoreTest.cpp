// The pools of field objects (both bases): lending from the lowest free slot, growth with
// its warning and output line when every object is on loan, the leak report
// at destruction, and no growth and no message in the steady state of many
// lend and hand-back cycles, nor in a whole run of the engine.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "ElecField.h"
#include "ElecFieldC.h"
#include "FieldStore.h"
#include "FieldVector.h"
#include "MagneticField.h"
#include "MagneticFieldC.h"
#include "StructureFixtures.h"

namespace orvo {
namespace {

using test::CapturedOutput;

// One kind of pooled object seen through the same three operations.
template <typename Store>
struct Kind {
    const char* name;
    // Lends one object; gives a function that hands it back.
    std::function<std::function<void()>(Store&)> lend;
    std::function<int(const Store&)> count;
};

template <typename T>
std::function<void()> Releaser(T* object) {
    return [object] { object->Release(); };
}

template <typename Store>
std::vector<Kind<Store>> Kinds() {
    return {
        {"electric", [](Store& s) { return Releaser(s.GetElecField()); },
         [](const Store& s) { return s.ElecFieldCount(); }},
        {"far field", [](Store& s) { return Releaser(s.GetFieldVector()); },
         [](const Store& s) { return s.FieldVectorCount(); }},
        {"magnetic", [](Store& s) { return Releaser(s.GetMagneticField()); },
         [](const Store& s) { return s.MagneticFieldCount(); }},
    };
}

// The two pools behave alike; they differ only in the classes they make.
template <typename Store>
class BothFieldStoresTest : public testing::Test {};
using Stores = testing::Types<FieldStoreCSC, FieldStoreC>;
TYPED_TEST_SUITE(BothFieldStoresTest, Stores);

const char* const kAllocationWarning = "WARNING FieldStore : Allocating new field\n";
const char* const kAllocationLine = "FieldStore Allocating new field";

TYPED_TEST(BothFieldStoresTest, TwelveNestedLoansFitTheThirteenthGrowsThePoolWithOneMessage) {
    for (const Kind<TypeParam>& kind : Kinds<TypeParam>()) {
        SCOPED_TRACE(kind.name);
        CapturedOutput output;
        TypeParam store;
        std::vector<std::function<void()>> loans;
        testing::internal::CaptureStdout();
        for (int i = 0; i < 12; ++i) loans.push_back(kind.lend(store));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(output.Text(), "");
        EXPECT_EQ(kind.count(store), 12);

        for (int extra = 13; extra <= 14; ++extra) {
            testing::internal::CaptureStdout();
            loans.push_back(kind.lend(store));
            EXPECT_EQ(testing::internal::GetCapturedStdout(), kAllocationWarning);
            // No line end: the next output continues the line.
            EXPECT_EQ(output.Text(), kAllocationLine);
            EXPECT_EQ(kind.count(store), extra);
        }
        for (auto& release : loans) release();
    }
}

TEST(FieldStoreTest, TheObjectHandedBackIsTheNextLentAndComesBackCleared) {
    FieldStoreCSC store;
    ElecField* first = store.GetElecField();
    ElecField* second = store.GetElecField();
    ASSERT_NE(first, second);
    static_cast<ElecFieldCSC*>(first)->SetParts(
        ComplexVector(Complex(1, 2), Complex(3, 4), Complex(5, 6)), ComplexVector(),
        ComplexVector(Complex(7, 0), Complex(0, 0), Complex(0, 8)));
    first->SetSource(2, Vector3(1, 0, 0), Vector3(0, 1, 0), 3.0, 3.0);
    first->Release();

    ElecField* again = store.GetElecField();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->FreeMark(), 0);
    EXPECT_EQ(again->GetSourceKind(), 0);
    for (int part = 1; part <= 3; ++part) {
        const ComplexVector& v = again->PartVector(part);
        EXPECT_EQ(Abs(v.x) + Abs(v.y) + Abs(v.z), 0.0) << "part " << part;
    }

    FieldVector* vector = store.GetFieldVector();
    vector->Set(Complex(1, 1), Complex(2, 2), Complex(3, 3));
    vector->Release();
    FieldVector* vectorAgain = store.GetFieldVector();
    EXPECT_EQ(vectorAgain, vector);
    EXPECT_EQ(Abs(vectorAgain->Ex()) + Abs(vectorAgain->Ey()) + Abs(vectorAgain->Ez()), 0.0);

    MagneticField* magnetic = store.GetMagneticField();
    static_cast<MagneticFieldCSC*>(magnetic)->SetFactors(Complex(1, 0), Complex(0, 1),
                                                         Complex(2, 0));
    magnetic->SetCrossProduct(Vector3(0, 0, 1), Vector3(1, 0, 0));
    magnetic->Release();
    MagneticField* magneticAgain = store.GetMagneticField();
    EXPECT_EQ(magneticAgain, magnetic);
    for (int part = 1; part <= 3; ++part) {
        EXPECT_EQ(Abs(magneticAgain->Component1(part)) + Abs(magneticAgain->Component2(part)) +
                      Abs(magneticAgain->Component3(part)),
                  0.0)
            << "part " << part;
    }
    again->Release();
    second->Release();
    vectorAgain->Release();
    magneticAgain->Release();
}

TYPED_TEST(BothFieldStoresTest, DestructionReportsWhatIsStillOnLoanPerKind) {
    CapturedOutput output;
    auto store = std::make_unique<TypeParam>();
    store->GetElecField();
    store->GetElecField();
    store->GetMagneticField()->Release();
    store->GetMagneticField();
    testing::internal::CaptureStdout();
    store.reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING FieldStore : Leaky field - radiation (2)\n"
              "WARNING FieldStore : Leaky field - radiation (1)\n");
    EXPECT_EQ(output.Text(),
              "FieldStore Leaky field - radiation (2)FieldStore Leaky field - radiation (1)");
}

// The fault this guards: a normal run printed "Allocating new field" or
// "Leaky field" lines. With every loan handed back, however many cycles, the
// pool never grows, says nothing, and reports no leak.
TEST(FieldStoreTest, ManyCyclesOfNestedLoansNeverGrowThePoolNorLeak) {
    CapturedOutput output;
    testing::internal::CaptureStdout();
    {
        FieldStoreCSC store;
        for (int cycle = 0; cycle < 20000; ++cycle) {
            ElecField* e1 = store.GetElecField();
            ElecField* e2 = store.GetElecField();
            MagneticField* h = store.GetMagneticField();
            FieldVector* f = store.GetFieldVector();
            e2->Release();
            ElecField* e3 = store.GetElecField();
            e1->Release();
            e3->Release();
            h->Release();
            f->Release();
        }
        EXPECT_EQ(store.ElecFieldCount(), 12);
        EXPECT_EQ(store.MagneticFieldCount(), 12);
        EXPECT_EQ(store.FieldVectorCount(), 12);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(output.Text(), "");
}

// The same fault at the level of a run: two structures, two frequencies,
// grounds (finite with the surface wave, Sommerfeld), near electric and
// magnetic fields, patterns and the fields near the ground. Neither the
// console nor the print-out holds a line of the pool.
TEST(FieldStoreTest, AWholeRunPrintsNothingOfThePool) {
    test::ScratchDirectory directory;
    const std::string deck = test::FixturePath("pool_every_request.nec");
    const test::EngineRun run = test::RunEngine(directory.Path(), "'" + deck + "' run.out");
    EXPECT_EQ(run.exitCode, 0) << run.console;
    const std::string printout = test::ReadFile(directory.Path() / "run.out");
    ASSERT_NE(printout.find("RADIATED FIELDS NEAR GROUND"), std::string::npos);
    ASSERT_NE(printout.find("NEAR MAGNETIC FIELDS"), std::string::npos);
    for (const char* line : {"Allocating new field", "Leaky field"}) {
        EXPECT_EQ(run.console.find(line), std::string::npos) << line;
        EXPECT_EQ(printout.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

// Each pool lends its own basis's classes and the same FieldVector class.
TEST(FieldStoreCTest, LendsOnePartFieldsWhereTheOtherPoolLendsThreePartOnes) {
    FieldStoreC constant;
    FieldStoreCSC threePart;
    ElecField* e1 = constant.GetElecField();
    ElecField* e3 = threePart.GetElecField();
    MagneticField* h1 = constant.GetMagneticField();
    MagneticField* h3 = threePart.GetMagneticField();
    EXPECT_NE(dynamic_cast<ElecFieldC*>(e1), nullptr);
    EXPECT_NE(dynamic_cast<ElecFieldCSC*>(e3), nullptr);
    EXPECT_NE(dynamic_cast<MagneticFieldC*>(h1), nullptr);
    EXPECT_NE(dynamic_cast<MagneticFieldCSC*>(h3), nullptr);
    EXPECT_EQ(e1->GetKind(), 1);
    EXPECT_EQ(h1->GetKind(), 1);
    EXPECT_EQ(e3->GetKind(), 3);

    // A one-part field handed back comes back first, cleared.
    static_cast<ElecFieldC*>(e1)->SetPart(ComplexVector(Complex(1, 2), Complex(), Complex(3, 0)));
    e1->ComputeTangential(Vector3(1, 0, 0));
    e1->Release();
    ElecField* again = constant.GetElecField();
    EXPECT_EQ(again, e1);
    EXPECT_EQ(again->TotalTangential(), Complex());
    EXPECT_EQ(Abs(again->TotalVector().x) + Abs(again->TotalVector().z), 0.0);
    for (auto* field : {again, e3}) field->Release();
    for (auto* field : {h1, h3}) field->Release();
}

}  // namespace
}  // namespace orvo
