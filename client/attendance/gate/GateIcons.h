#pragma once

#include <QIcon>

enum class GateGlyph { Camera, Screen };

// The pictures of the station's image buttons, drawn here so that the
// program carries no image files.
QIcon GateIcon(GateGlyph glyph);
