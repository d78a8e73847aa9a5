// Draws Tavrin's card faces, card back and buttons into textures/.
//
//   make_assets --list                          image files the faces need
//   make_assets <emoji-64-dir> <font.ttf> <out-dir>
//   make_assets --icons <out-dir>               the web app's icons, drawn at each size
//
// Run it through tools/make_assets.sh, which fetches the pinned picture set.
// Every pixel is computed with integer arithmetic so that two runs, on any
// machine with the same libraries, write byte-identical PNGs.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// One entry per card face; the index is the texture number. Keep the set
// one-of-a-kind: a player must never hesitate between two faces, so no two
// share both silhouette and dominant colour. 5 is also the window icon, and
// 5, 17, 43 and 53 stand alone on the title screen.
struct Face {
    const char* image;  // file name in the set, without ".png" (unified codepoint)
    const char* name;
};

constexpr std::array<Face, 63> faces{{
    /*  0 */ {"1f418", "elephant"},
    /*  1 */ {"1f992", "giraffe"},
    /*  2 */ {"1f34c", "banana"},
    /*  3 */ {"2602-fe0f", "umbrella"},
    /*  4 */ {"1f41e", "ladybird"},
    /*  5 */ {"1f98b", "butterfly"},
    /*  6 */ {"1f3b8", "guitar"},
    /*  7 */ {"1f422", "turtle"},
    /*  8 */ {"1f347", "grapes"},
    /*  9 */ {"1f511", "key"},
    /* 10 */ {"1f427", "penguin"},
    /* 11 */ {"1f955", "carrot"},
    /* 12 */ {"1f451", "crown"},
    /* 13 */ {"1f40c", "snail"},
    /* 14 */ {"1f349", "watermelon"},
    /* 15 */ {"2693", "anchor"},
    /* 16 */ {"1f335", "cactus"},
    /* 17 */ {"1f419", "octopus"},
    /* 18 */ {"1f3e0", "house"},
    /* 19 */ {"1f41d", "bee"},
    /* 20 */ {"1f34d", "pineapple"},
    /* 21 */ {"2702-fe0f", "scissors"},
    /* 22 */ {"1f42b", "camel"},
    /* 23 */ {"1f352", "cherries"},
    /* 24 */ {"1f3a9", "top hat"},
    /* 25 */ {"1f989", "owl"},
    /* 26 */ {"1faa3", "bucket"},
    /* 27 */ {"1fa81", "kite"},
    /* 28 */ {"1f438", "frog"},
    /* 29 */ {"1f34a", "tangerine"},
    /* 30 */ {"26bd", "football"},
    /* 31 */ {"1f980", "crab"},
    /* 32 */ {"1f354", "hamburger"},
    /* 33 */ {"1f4da", "books"},
    /* 34 */ {"1f993", "zebra"},
    /* 35 */ {"1f382", "birthday cake"},
    /* 36 */ {"1f3a8", "paint palette"},
    /* 37 */ {"1f577-fe0f", "spider"},
    /* 38 */ {"231b", "hourglass"},
    /* 39 */ {"1f437", "pig"},
    /* 40 */ {"26f5", "sailboat"},
    /* 41 */ {"1f941", "drum"},
    /* 42 */ {"1f408-200d-2b1b", "black cat"},
    /* 43 */ {"1f680", "rocket"},
    /* 44 */ {"1f415", "dog"},
    /* 45 */ {"1f697", "car"},
    /* 46 */ {"1f4e6", "parcel"},
    /* 47 */ {"1f6b2", "bicycle"},
    /* 48 */ {"1f986", "duck"},
    /* 49 */ {"1f682", "steam locomotive"},
    /* 50 */ {"2600-fe0f", "sun"},
    /* 51 */ {"2744-fe0f", "snowflake"},
    /* 52 */ {"1f308", "rainbow"},
    /* 53 */ {"1f433", "whale"},
    /* 54 */ {"1f340", "four-leaf clover"},
    /* 55 */ {"1f525", "fire"},
    /* 56 */ {"1f30d", "globe"},
    /* 57 */ {"1f3ae", "game controller"},
    /* 58 */ {"1f50d", "magnifying glass"},
    /* 59 */ {"1f456", "jeans"},
    /* 60 */ {"1f337", "tulip"},
    /* 61 */ {"1f514", "bell"},
    /* 62 */ {"1f984", "unicorn"},
}};

struct Button {
    const char* file;
    const char* label;  // UTF-8
};

constexpr std::array<Button, 4> buttons{{
    {"btnEasy.png", "Facile"},
    {"btnAverage.png", "Moyen"},
    {"btnHard.png", "Difficile"},
    {"btnReplay.png", "Rejouer"},
}};

constexpr int cardSize = 64;
constexpr int cardRadius = 8;
constexpr int cardBorder = 2;
// The picture is shrunk so it never touches the border or the corners.
constexpr int pictureSize = 52;
constexpr int sourceSize = 64;

constexpr int buttonWidth = 240;
constexpr int buttonHeight = 72;
constexpr int buttonShadow = 4;  // drop below the body, inside the image
constexpr int buttonRadius = 16;
constexpr int buttonBorder = 3;
constexpr int labelPoints = 34;

// Shapes are sampled on an 8 x 8 grid per pixel; coordinates below are in
// sixteenths of a pixel, with sample centres on odd values.
constexpr int sub = 16;
constexpr int samplesPerAxis = 8;
constexpr int samples = samplesPerAxis * samplesPerAxis;

struct Rgba {
    int r, g, b, a;  // straight colour, 0..255
};

constexpr Rgba transparent{0, 0, 0, 0};
constexpr Rgba cardFill{251, 249, 242, 255};
constexpr Rgba cardEdge{158, 158, 150, 255};
constexpr Rgba backBlue{22, 42, 112, 255};
constexpr Rgba backLattice{52, 84, 166, 255};
constexpr Rgba backGold{222, 184, 84, 255};
constexpr Rgba buttonTop{255, 253, 243, 255};
constexpr Rgba buttonBottom{232, 224, 200, 255};
constexpr Rgba buttonEdge{24, 40, 84, 255};
constexpr Rgba buttonShadowColour{0, 0, 0, 80};
constexpr Rgba labelColour{24, 40, 84, 255};

// Premultiplied pixels with 16-bit channels, so repeated blending keeps
// its precision until the final 8-bit write.
constexpr std::uint32_t full = 65535;

struct Pixel {
    std::uint32_t r = 0, g = 0, b = 0, a = 0;
};

struct Canvas {
    int w, h;
    std::vector<Pixel> px;
    Canvas(int width, int height)
        : w(width), h(height), px(static_cast<std::size_t>(width * height)) {}
    Pixel& at(int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; }
};

std::uint32_t mulDiv(std::uint64_t a, std::uint64_t b, std::uint64_t d) {
    return static_cast<std::uint32_t>((a * b + d / 2) / d);
}

void blendOver(Pixel& dst, const Pixel& src) {
    const std::uint32_t keep = full - src.a;
    dst.r = src.r + mulDiv(dst.r, keep, full);
    dst.g = src.g + mulDiv(dst.g, keep, full);
    dst.b = src.b + mulDiv(dst.b, keep, full);
    dst.a = src.a + mulDiv(dst.a, keep, full);
}

// True when the sample lies in the rectangle [x0,x1) x [y0,y1) (whole pixels)
// with corners rounded to radius r.
bool inRoundRect(int sx, int sy, int x0, int y0, int x1, int y1, int r) {
    const int left = x0 * sub, top = y0 * sub, right = x1 * sub, bottom = y1 * sub;
    if (sx < left || sx >= right || sy < top || sy >= bottom)
        return false;
    const int rr = r * sub;
    const int cx = std::clamp(sx, left + rr, right - rr);
    const int cy = std::clamp(sy, top + rr, bottom - rr);
    const long dx = sx - cx, dy = sy - cy;
    return dx * dx + dy * dy <= static_cast<long>(rr) * rr;
}

// Paints shade(sx, sy) over the canvas, averaged over each pixel's samples.
template <typename Shade>
void paint(Canvas& canvas, Shade shade) {
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            std::uint64_t sr = 0, sg = 0, sb = 0, sa = 0;
            for (int j = 0; j < samplesPerAxis; ++j) {
                for (int i = 0; i < samplesPerAxis; ++i) {
                    const Rgba c = shade(x * sub + 2 * i + 1, y * sub + 2 * j + 1);
                    sr += static_cast<std::uint64_t>(c.r * c.a);
                    sg += static_cast<std::uint64_t>(c.g * c.a);
                    sb += static_cast<std::uint64_t>(c.b * c.a);
                    sa += static_cast<std::uint64_t>(c.a);
                }
            }
            // 255 * 257 = 65535: scale the 8-bit averages to 16 bits.
            const Pixel p{mulDiv(sr, 257, 255 * samples), mulDiv(sg, 257, 255 * samples),
                          mulDiv(sb, 257, 255 * samples), mulDiv(sa, 257, samples)};
            blendOver(canvas.at(x, y), p);
        }
    }
}

Rgba cardShade(int sx, int sy) {
    if (!inRoundRect(sx, sy, 0, 0, cardSize, cardSize, cardRadius))
        return transparent;
    if (!inRoundRect(sx, sy, cardBorder, cardBorder, cardSize - cardBorder, cardSize - cardBorder,
                     cardRadius - cardBorder))
        return cardEdge;
    return cardFill;
}

// The back keeps the face's light rim so both read as the same card, and
// fills the middle with a dark blue diamond lattice around a gold emblem:
// nothing on it looks like a picture, and nothing on a face looks like it.
Rgba backShade(int sx, int sy) {
    constexpr int inset = 4;
    if (!inRoundRect(sx, sy, inset, inset, cardSize - inset, cardSize - inset,
                     cardRadius - inset + 1))
        return cardShade(sx, sy);
    constexpr int frame = 7;
    constexpr int frameLine = 1;
    const bool insideFrame =
        inRoundRect(sx, sy, frame, frame, cardSize - frame, cardSize - frame, 2);
    const bool insideFrameLine =
        inRoundRect(sx, sy, frame + frameLine, frame + frameLine, cardSize - frame - frameLine,
                    cardSize - frame - frameLine, 1);
    if (insideFrame && !insideFrameLine)
        return backGold;

    const int dx = sx - cardSize * sub / 2, dy = sy - cardSize * sub / 2;
    const int diamond = std::abs(dx) + std::abs(dy);
    if (insideFrameLine) {
        if (diamond <= 15 * sub && diamond > 11 * sub)
            return backGold;
        if (diamond <= 6 * sub)
            return backGold;
        if (diamond <= 11 * sub)
            return backBlue;
    }
    // Diagonal lattice whose nodes fall on the card's centre.
    constexpr int period = 12 * sub;
    constexpr int line = 2 * sub;
    const int u = ((dx + dy) % period + period) % period;
    const int v = ((dx - dy) % period + period) % period;
    if (u < line / 2 || u >= period - line / 2 || v < line / 2 || v >= period - line / 2)
        return backLattice;
    return backBlue;
}

Rgba mix(Rgba a, Rgba b, int num, int den) {
    auto lerp = [&](int p, int q) { return p + ((q - p) * num + den / 2) / den; };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Rgba buttonShade(int sx, int sy) {
    constexpr int bodyBottom = buttonHeight - buttonShadow;
    if (!inRoundRect(sx, sy, 0, 0, buttonWidth, bodyBottom, buttonRadius)) {
        if (inRoundRect(sx, sy, 0, buttonShadow, buttonWidth, buttonHeight, buttonRadius))
            return buttonShadowColour;
        return transparent;
    }
    if (!inRoundRect(sx, sy, buttonBorder, buttonBorder, buttonWidth - buttonBorder,
                     bodyBottom - buttonBorder, buttonRadius - buttonBorder))
        return buttonEdge;
    return mix(buttonTop, buttonBottom, sy, bodyBottom * sub);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Byte-order independent RGBA view of any surface.
SurfacePtr asRgba(SDL_Surface* s) {
    return SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
}

std::uint8_t byteAt(const SDL_Surface* s, int x, int y, int channel) {
    const auto* row =
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    return row[x * 4 + channel];
}

// Area-weighted shrink of a sourceSize square picture onto the canvas at
// (ox, oy), size pictureSize. Along an axis, destination pixel d covers
// [d * S, (d + 1) * S) and source pixel s covers [s * D, (s + 1) * D), so the
// overlaps are exact integers and each pixel's weights add up to S * S.
void drawShrunk(Canvas& canvas, const SDL_Surface* rgba, int ox, int oy) {
    constexpr int S = sourceSize, D = pictureSize;
    auto overlap = [](int d, int s) {
        return std::max(0, std::min((d + 1) * S, (s + 1) * D) - std::max(d * S, s * D));
    };
    for (int dy = 0; dy < D; ++dy) {
        for (int dx = 0; dx < D; ++dx) {
            std::uint64_t sr = 0, sg = 0, sb = 0, sa = 0;
            for (int sy = dy * S / D; sy < S && sy * D < (dy + 1) * S; ++sy) {
                const int wy = overlap(dy, sy);
                for (int sx = dx * S / D; sx < S && sx * D < (dx + 1) * S; ++sx) {
                    const std::uint64_t w = static_cast<std::uint64_t>(wy * overlap(dx, sx));
                    const std::uint64_t a = byteAt(rgba, sx, sy, 3);
                    sr += w * a * byteAt(rgba, sx, sy, 0);
                    sg += w * a * byteAt(rgba, sx, sy, 1);
                    sb += w * a * byteAt(rgba, sx, sy, 2);
                    sa += w * a;
                }
            }
            constexpr std::uint64_t total = static_cast<std::uint64_t>(S) * S;
            const Pixel p{mulDiv(sr, 257, 255 * total), mulDiv(sg, 257, 255 * total),
                          mulDiv(sb, 257, 255 * total), mulDiv(sa, 257, total)};
            blendOver(canvas.at(ox + dx, oy + dy), p);
        }
    }
}

bool save(const Canvas& canvas, const std::string& path) {
    SurfacePtr out(
        SDL_CreateRGBSurfaceWithFormat(0, canvas.w, canvas.h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out)
        return false;
    for (int y = 0; y < canvas.h; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < canvas.w; ++x) {
            const Pixel& p = canvas.px[static_cast<std::size_t>(y * canvas.w + x)];
            // Fully transparent pixels are written as zeros so no stray
            // colour hides under alpha 0.
            const std::uint32_t a8 = mulDiv(p.a, 1, 257);
            auto straight = [&](std::uint32_t c) {
                return a8 == 0 ? 0u : std::min<std::uint32_t>(255, mulDiv(c, 255, p.a));
            };
            row[x * 4 + 0] = static_cast<std::uint8_t>(straight(p.r));
            row[x * 4 + 1] = static_cast<std::uint8_t>(straight(p.g));
            row[x * 4 + 2] = static_cast<std::uint8_t>(straight(p.b));
            row[x * 4 + 3] = static_cast<std::uint8_t>(a8);
        }
    }
    if (IMG_SavePNG(out.get(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool makeFace(std::size_t index, const std::string& emojiDir, const std::string& outDir) {
    const std::string source = emojiDir + "/" + faces[index].image + ".png";
    SurfacePtr loaded(IMG_Load(source.c_str()));
    if (!loaded) {
        std::fprintf(stderr, "cannot read %s: %s\n", source.c_str(), IMG_GetError());
        return false;
    }
    if (loaded->w != sourceSize || loaded->h != sourceSize) {
        std::fprintf(stderr, "%s is %dx%d, expected %dx%d\n", source.c_str(), loaded->w, loaded->h,
                     sourceSize, sourceSize);
        return false;
    }
    SurfacePtr rgba = asRgba(loaded.get());
    if (!rgba || SDL_LockSurface(rgba.get()) != 0)
        return false;

    Canvas card(cardSize, cardSize);
    paint(card, cardShade);
    constexpr int margin = (cardSize - pictureSize) / 2;
    drawShrunk(card, rgba.get(), margin, margin);
    SDL_UnlockSurface(rgba.get());

    char name[16];
    std::snprintf(name, sizeof name, "%zu.png", index);
    return save(card, outDir + "/" + name);
}

bool makeBack(const std::string& outDir) {
    Canvas card(cardSize, cardSize);
    paint(card, backShade);
    return save(card, outDir + "/back.png");
}

// Bounds of the non-transparent pixels of an RGBA surface; right < 0 when empty.
struct Ink {
    int left, top, right, bottom;
};

Ink inkOf(const SDL_Surface* rgba) {
    Ink ink{rgba->w, rgba->h, -1, -1};
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (byteAt(rgba, x, y, 3) != 0) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

SurfacePtr renderRgba(TTF_Font* font, const char* utf8) {
    constexpr SDL_Color white{255, 255, 255, 255};
    SurfacePtr rendered(TTF_RenderUTF8_Blended(font, utf8, white));
    if (!rendered) {
        std::fprintf(stderr, "cannot render %s: %s\n", utf8, TTF_GetError());
        return nullptr;
    }
    SurfacePtr rgba = asRgba(rendered.get());
    if (rgba && SDL_LockSurface(rgba.get()) != 0)
        return nullptr;
    return rgba;
}

// Vertical offset that centres capital letters in the button body. Every
// label is rendered on the same line box, so one offset keeps all four
// baselines level; centring each label's own ink would lift "Moyen" because
// of its descender.
int labelOffsetY(TTF_Font* font) {
    SurfacePtr capital = renderRgba(font, "H");
    if (!capital)
        return 0;
    const Ink ink = inkOf(capital.get());
    SDL_UnlockSurface(capital.get());
    constexpr int bodyHeight = buttonHeight - buttonShadow;
    return (bodyHeight - (ink.bottom - ink.top + 1)) / 2 - ink.top;
}

bool makeButton(const Button& button, TTF_Font* font, int oy, const std::string& outDir) {
    Canvas canvas(buttonWidth, buttonHeight);
    paint(canvas, buttonShade);

    SurfacePtr text = renderRgba(font, button.label);
    if (!text)
        return false;
    const Ink ink = inkOf(text.get());
    const int inkWidth = ink.right - ink.left + 1;
    if (ink.right < 0 || inkWidth > buttonWidth - 4 * buttonBorder) {
        std::fprintf(stderr, "label %s does not fit\n", button.label);
        return false;
    }
    const int ox = (buttonWidth - inkWidth) / 2 - ink.left;
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x) {
            const std::uint32_t a = byteAt(text.get(), x, y, 3);
            const Pixel p{mulDiv(static_cast<std::uint64_t>(labelColour.r) * a, 257, 255),
                          mulDiv(static_cast<std::uint64_t>(labelColour.g) * a, 257, 255),
                          mulDiv(static_cast<std::uint64_t>(labelColour.b) * a, 257, 255), a * 257};
            blendOver(canvas.at(ox + x, oy + y), p);
        }
    SDL_UnlockSurface(text.get());
    return save(canvas, outDir + "/" + button.file);
}

// The web app's icon: the game's card back and a face-up card, fanned out on the board's green.
// Shapes are functions of position, so each size is drawn at that size, never enlarged.
constexpr Rgba boardGreen{0, 127, 14, 255};
constexpr Rgba heartRed{214, 45, 62, 255};
constexpr Rgba iconShadow{0, 40, 4, 90};

// A heart centred on the card, (x^2 + y^2 - 1)^3 <= x^2 y^3 with y upwards, in card units.
bool inHeart(long u, long v) {
    constexpr long r = 17 * sub;
    const long x = u - cardSize * sub / 2, y = cardSize * sub / 2 + 2 * sub - v;
    if (std::abs(x) > 3 * r / 2 || std::abs(y) > 3 * r / 2)
        return false;
    const long a = x * x + y * y - r * r;
    return a * a * a <= x * x * y * y * y * r;
}

Rgba faceShade(int u, int v) {
    const Rgba card = cardShade(u, v);
    return card.a == 255 && inHeart(u, v) && inRoundRect(u, v, 5, 5, cardSize - 5, cardSize - 5, 4)
               ? heartRed
               : card;
}

// A card of `size16` sixteenths of a pixel centred on (cx16, cy16), turned by the angle whose
// cosine and sine are 24/25 and `sine`/25 (exact in integers): the icon sample (sx, sy) in the
// card's own sixteenths, or false when it falls outside the card's square.
bool cardPoint(int sx, int sy, long cx16, long cy16, long size16, int sine, int& u, int& v) {
    const long dx = sx - cx16, dy = sy - cy16;
    const long lx = (24 * dx + sine * dy) / 25, ly = (24 * dy - sine * dx) / 25;
    const long span = cardSize * sub;
    u = static_cast<int>(lx * span / size16 + span / 2);
    v = static_cast<int>(ly * span / size16 + span / 2);
    return u >= 0 && v >= 0 && u < span && v < span;
}

// How the launcher that shows an icon meets its edges.
enum class IconShape : std::uint8_t {
    rounded,   // shown as drawn: rounded corners of the board's green
    square,    // iOS rounds the corners itself, and turns transparent pixels black
    maskable,  // full bleed, everything inside the central circle of 80% that every mask keeps
};

// size: the icon's side in pixels.
bool makeIcon(int size, IconShape shape, const std::string& path) {
    Canvas canvas(size, size);
    const long s16 = static_cast<long>(size) * sub;
    const long scale = shape == IconShape::maskable ? 80 : 100;  // percent
    const long card16 = s16 * 40 * scale / 10000;
    const long spread = s16 * 15 * scale / 10000;
    const long shadowX = s16 * 12 / 1000, shadowY = s16 * 20 / 1000;
    const int radius = shape == IconShape::rounded ? size * 2 / 10 : 0;
    paint(canvas, [&](int sx, int sy) {
        return inRoundRect(sx, sy, 0, 0, size, size, radius) ? boardGreen : transparent;
    });
    struct Placed {
        long cx, cy;
        int sine;
        Rgba (*shade)(int, int);
    };
    const Placed cards[] = {{s16 / 2 - spread, s16 / 2 + s16 / 100, -7, backShade},
                            {s16 / 2 + spread, s16 / 2 - s16 / 100, 7, faceShade}};
    for (const Placed& card : cards) {
        paint(canvas, [&](int sx, int sy) {
            int u = 0, v = 0;
            return cardPoint(sx - static_cast<int>(shadowX), sy - static_cast<int>(shadowY),
                             card.cx, card.cy, card16, card.sine, u, v) &&
                           cardShade(u, v).a != 0
                       ? iconShadow
                       : transparent;
        });
        paint(canvas, [&](int sx, int sy) {
            int u = 0, v = 0;
            return cardPoint(sx, sy, card.cx, card.cy, card16, card.sine, u, v) ? card.shade(u, v)
                                                                                : transparent;
        });
    }
    return save(canvas, path);
}

bool makeIcons(const std::string& outDir) {
    return makeIcon(192, IconShape::rounded, outDir + "/icon-192.png") &&
           makeIcon(512, IconShape::rounded, outDir + "/icon-512.png") &&
           makeIcon(512, IconShape::maskable, outDir + "/icon-maskable-512.png") &&
           makeIcon(180, IconShape::square, outDir + "/apple-touch-icon.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const Face& f : faces)
            std::printf("%s.png\n", f.image);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        const bool ok = SDL_Init(0) == 0 && makeIcons(argv[2]);
        IMG_Quit();
        SDL_Quit();
        return ok ? 0 : 1;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s --list | <emoji-64-dir> <font.ttf> <out-dir>\n", argv[0]);
        return 2;
    }
    const std::string emojiDir = argv[1], fontPath = argv[2], outDir = argv[3];

    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL init failed: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = true;
    for (std::size_t i = 0; i < faces.size() && ok; ++i)
        ok = makeFace(i, emojiDir, outDir);
    ok = ok && makeBack(outDir);

    TTF_Font* font = ok ? TTF_OpenFont(fontPath.c_str(), labelPoints) : nullptr;
    if (ok && !font) {
        std::fprintf(stderr, "cannot open %s: %s\n", fontPath.c_str(), TTF_GetError());
        ok = false;
    }
    const int labelY = ok ? labelOffsetY(font) : 0;
    for (const Button& b : buttons)
        ok = ok && makeButton(b, font, labelY, outDir);
    if (font)
        TTF_CloseFont(font);

    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
