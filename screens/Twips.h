#pragma once
// Window and control geometry is laid out in twips (1/1440 inch); at 96 dots per inch a pixel is
// 15 twips.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace kivora {

inline constexpr int kTwipsPerPixel = 15;

constexpr int Pixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// A control's place in its window: left, top, width, height.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct TwipPoint {
    int x = 0;
    int y = 0;
};

inline QRect Pixels(TwipRect r) {
    return {Pixels(r.left), Pixels(r.top), Pixels(r.width), Pixels(r.height)};
}

inline QSize Pixels(QSize twips) { return {Pixels(twips.width()), Pixels(twips.height())}; }

inline QPoint Pixels(TwipPoint p) { return {Pixels(p.x), Pixels(p.y)}; }

}  // namespace kivora
