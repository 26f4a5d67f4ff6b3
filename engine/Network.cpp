#include "Network.h"

#include <cmath>
#include <cstring>

namespace orvo {

Network::Network(int port1Tag, int port1Segment, int port2Tag, int port2Segment)
    : port1Segment_(port1Segment),
      port2Segment_(port2Segment),
      port1Tag_(port1Tag),
      port2Tag_(port2Tag) {}

TwoPortNetwork::TwoPortNetwork(int port1Tag, int port1Segment, int port2Tag, int port2Segment,
                               const Complex& y11, const Complex& y12, const Complex& y21,
                               const Complex& y22)
    : Network(port1Tag, port1Segment, port2Tag, port2Segment),
      y11_(y11),
      y22_(y22),
      y12_(y12),
      y21_(y21) {}

void TwoPortNetwork::Display(std::FILE* out) const {
    std::fprintf(out, "   %5d %5d %5d %5d   %11.2E   %11.2E   %11.2E   %11.2E   %11.2E   %11.2E \n",
                 Port1Tag(), Port1Segment(), Port2Tag(), Port2Segment(), y11_.re, y11_.im, y12_.re,
                 y12_.im, y22_.re, y22_.im);
}

bool TwoPortNetwork::IsType(const char* word) const {
    return std::strcmp(word, "two-port network") == 0;
}

TransmissionLine::TransmissionLine(int port1Tag, int port1Segment, int port2Tag, int port2Segment,
                                   float length, float impedance, const Complex& endOneAdmittance,
                                   const Complex& endTwoAdmittance, int crossed)
    : Network(port1Tag, port1Segment, port2Tag, port2Segment),
      length_(length),
      impedance_(std::fabs(impedance)),
      endOneAdmittance_(endOneAdmittance),
      endTwoAdmittance_(endTwoAdmittance),
      crossed_(crossed) {}

void TransmissionLine::Display(std::FILE* out) const {
    std::fprintf(
        out, "   %5d %5d %5d %5d    %11.3E   %11.3E   %11.3E   %11.3E   %11.3E   %11.3E   %8s \n",
        Port1Tag(), Port1Segment(), Port2Tag(), Port2Segment(), impedance_, length_,
        endOneAdmittance_.re, endOneAdmittance_.im, endTwoAdmittance_.re, endTwoAdmittance_.im,
        crossed_ != 0 ? "CROSSED" : "STRAIGHT");
}

bool TransmissionLine::IsType(const char* word) const {
    return std::strcmp(word, "transmission line") == 0;
}

}  // namespace orvo
