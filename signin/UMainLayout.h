// The sign-in dialog's layout at 100 %: where each control of TfrmMain sits, in its panel's
// client coordinates. The dialog places its controls from here, and the end-to-end tests take
// the points a user clicks at from here too, so the two cannot drift apart.
#pragma once

#include "platform/ui/Controls.h"

namespace kolve::umain_layout {

inline constexpr Rect pnlBack{0, 0, 994, 591};
inline constexpr Rect imgBanner{0, -7, 325, 107};
inline constexpr Rect pnlLogin{2, 88, 321, 174}; // in pnlBack; the rest in pnlLogin
inline constexpr Rect lblVersiyon{164, 3, 125, 18};
inline constexpr Rect lblMusteriKOD{21, 42, 90, 17};
inline constexpr Rect lblKullaniciKOD{21, 68, 90, 18};
inline constexpr Rect lblSifre{21, 97, 90, 16};
inline constexpr Rect edtMusteriKOD{117, 38, 172, 24};
inline constexpr Rect edtKullaniciKOD{117, 65, 172, 24};
inline constexpr Rect edtSifre{117, 92, 172, 24};
inline constexpr Rect btnGiris{213, 126, 76, 27};
inline constexpr Rect chkBeniHatirla{21, 135, 94, 18};

} // namespace kolve::umain_layout
