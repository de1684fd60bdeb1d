// The menus' colours, shared by the shop, the consent pop-up, settings and pause.
#pragma once
#include "platform/math/Color.h"

namespace swell::menu_palette {

inline const Color kInk = Color::Hex(0x17324D);
inline const Color kCard = Color::Hex(0xFFFFFF, 0.95f);
inline const Color kDim = Color(0.05f, 0.1f, 0.18f, 0.7f);
inline const Color kGold = Color::Hex(0xFFB400);
inline const Color kSpeed = Color::Hex(0xFF6A3D);
inline const Color kJump = Color::Hex(0x2F80ED);
inline const Color kAd = Color::Hex(0x7B4DFF);
inline const Color kGo = Color::Hex(0x2ECC71);
inline const Color kGrey = Color::Hex(0x9AA7B4);

}  // namespace swell::menu_palette
