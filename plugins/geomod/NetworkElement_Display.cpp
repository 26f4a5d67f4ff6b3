// Networks and their ports in the editor figure: a network is drawn as the
// middle third of the line between its ports and each port as a line from
// its segment's centre to that third; editing goes through the front end.
#include "Colour.h"
#include "FrontEnd.h"
#include "HostCalls.h"
#include "MatlabArrays.h"
#include "ModelEditorCalls.h"
#include "NetworkElement.h"
#include "ReportError.h"

namespace geomod {

using plugin::MatlabValue;

namespace {

constexpr int kColourPort = 10;
constexpr int kColourLoosePort = 7;  // black

// Warns with message unless answer holds expected handles.
void CheckCount(const MatlabValue& answer, std::size_t expected, const char* context,
                const char* message) {
    // A wrong count only warns; the callers go on with whatever handles came back.
    if (answer.Count() != expected)
        ReportWarning(context, message, static_cast<int>(answer.Count()));
}

}  // namespace

// Without handles there is nothing to colour, so Display has to add the new handle before it calls
// this.
void NetworkPort::UpdateColour() {
    if (GetHandleCount() == 0) return;
    if (segment_ == nullptr) {
        SetColour(IsSelected() != 0 ? kColourSelected : kColourLoosePort);
        Handles().SetProperty("LineStyle", ":", 1);
        return;
    }
    int colour = StateColour(IsImage(), IsSelected());
    // Only the plain state gives way to the port palette, so image and selection colours win. A
    // negative colour leaves the line as it is.
    if (colour == kColourPlain) colour = kColourPort;
    if (colour >= 0) SetColour(colour);
}

// Redraws from scratch: the old line is deleted, its handles are forgotten, and only then is the
// new handle stored, so that the colour and the click callback reach the new line alone.
void NetworkPort::Display(const Vector3& target) {
    DeleteGraphics();
    ForgetHandles();
    const MatlabValue answer = DrawLine({position_, target}, 1);
    CheckCount(answer, 1, "NetworkPort", "Expected 1 display handle, received %i");
    AddHandles(answer);
    UpdateColour();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
}

void NetworkElement::Display() {
    DeleteGraphics();
    UpdatePorts();
    const Vector3 p1 = port1_->GetPosition();
    const Vector3 along = port2_->GetPosition() - p1;
    // With ports at x = 0 and x = 3, q1 lies at 1 and q2 at 2: the network fills 1 to 2 and the
    // port lines fill 0 to 1 and 3 to 2.
    const Vector3 q1 = p1 + along / 3.0;
    const Vector3 q2 = p1 + along * (2.0 / 3.0);
    const MatlabValue answer = DrawLines(q1, q2);
    for (std::size_t i = 0; i < answer.Count(); ++i) AddHandle(answer.Real(i));
    port1_->Display(q1);
    port2_->Display(q2);
    UpdateColour();
    SetProperty("ButtonDownFcn", kSelectByHandleCallback);
}

void NetworkElement::UpdateColour() {
    int colour = StateColour(IsImage(), IsSelected());
    if (colour == kColourPlain) colour = PlainColour();
    if (colour >= 0) SetColour(colour);
    // The width is set again on each recolouring, for as many handles as the element holds now.
    Handles().SetProperty("LineWidth", 3.0, Handles().Count());
}

int NetworkElement::EditCallback() {
    SetColour(kColourEditing);
    const MatlabValue answer = RunEditor(Editor(), GetMatlabValues());
    int changed = 0;
    // An empty answer changes nothing and returns 0; the ports are recoloured in both cases.
    if (!IsEmptyAnswer(answer)) {
        SetFromMatlab(answer);
        changed = 1;
    }
    port1_->UpdateColour();
    port2_->UpdateColour();
    return changed;
}

MatlabValue TwoPortNetwork::DrawLines(const Vector3& q1, const Vector3& q2) const {
    const Vector3 middle = (q1 + q2) / 2.0;
    // The midpoint is passed twice, so that four points make up the two lines expected back.
    const MatlabValue answer = DrawLine({q1, middle, q2, middle}, 2);
    CheckCount(answer, 2, "TwoPortNetwork", "Expected 2 display handles, received %i");
    return answer;
}

MatlabValue TransmissionLine::DrawLines(const Vector3& q1, const Vector3& q2) const {
    const MatlabValue answer = DrawLine({q1, q2}, 1);
    CheckCount(answer, 1, "TransmissionLine", "Expected 1 display handle, received %i");
    return answer;
}

}  // namespace geomod
