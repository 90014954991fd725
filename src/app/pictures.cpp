/*
 * Renders SVG drawings from the embedded resources into pixmaps and keeps each one by name, so
 * that a drawing is loaded once and then reused. In the dark appearance, names with an entry in
 * darkTint get a recoloured copy, made from the light picture and held apart from it. One macro
 * list of names produces both names() and an accessor function per picture; the accessors go
 * through the shared store and so follow the current appearance. A drawing that cannot be loaded
 * comes back as a null pixmap.
 */
#include "app/pictures.h"

#include "app/highlight_colour.h"
#include "platform_gui/screen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library, whose registration the linker keeps only when asked.
static void initPictureResources()
{
    // This macro declares a function of the global namespace, so it has to stand outside namespace
    // ostrelle or the link would fail.
    Q_INIT_RESOURCE(resources);
}

namespace ostrelle {

void ensurePictureResources()
{
    // The initialiser of a local static runs once, even with several threads, so callers may
    // repeat the call freely. The comma expression gives the void call a value to store.
    static const bool registered = (initPictureResources(), true);
    (void)registered;
}

// The loader is called by picture() for each name not yet held, so a store can be given another
// source of pixmaps than the resources.
PictureStore::PictureStore(Loader loader)
    : m_loader(std::move(loader))
{
}

namespace {

// The light appearance's icon grey (RGB 95, 99, 104), the blue of a highlighted icon and the grey
// of a disabled one barely stand out from a dark background; these stand out from the darkest
// fields and windows at 3:1 or more, as the enabled dark chevron does, and a disabled icon stays
// clearly fainter than an enabled one.
const QColor kIconOnDark(0xC8, 0xC8, 0xC8);
// At 112 of 255 against the 200 of kIconOnDark, this grey keeps a disabled icon apart from an
// enabled one.
const QColor kDisabledIconOnDark(0x70, 0x70, 0x70);
const QColor kLogoOnDark(0x8A, 0xA7, 0xCF);

// The picture's drawing in one colour: each pixel keeps its coverage.
QPixmap tinted(const QPixmap &picture, const QColor &colour)
{
    // size() counts device pixels, and the ratio is set before painting so that the painter works
    // in logical units: a 48 x 48 pixmap at ratio 2 is painted as 24 x 24.
    QPixmap result(picture.size());
    result.setDevicePixelRatio(picture.devicePixelRatio());
    // A new pixmap has undefined contents, which would otherwise count as coverage in the tinting
    // below.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, picture);
    // SourceIn keeps the alpha already drawn and replaces the colour: an empty pixel stays empty,
    // and a half covered edge pixel gets the tint at half strength. The picture must therefore be
    // drawn first.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()), colour);
    return result;
}

} // namespace

std::optional<QColor> PictureStore::darkTint(const QString &name)
{
    static const QHash<QString, QColor> tints{
        {QStringLiteral("copy"), kIconOnDark},
        {QStringLiteral("link"), kIconOnDark},
        {QStringLiteral("play"), kIconOnDark},
        {QStringLiteral("sync_alt"), kIconOnDark},
        {QStringLiteral("chevron_down"), kIconOnDark},
        {QStringLiteral("copy_highlighted"), kHighlightOnDark},
        {QStringLiteral("link_highlighted"), kHighlightOnDark},
        {QStringLiteral("play_highlighted"), kHighlightOnDark},
        {QStringLiteral("chevron_down_blue"), kHighlightOnDark},
        {QStringLiteral("chevron_down_disabled"), kDisabledIconOnDark},
        {QStringLiteral("Keylarge"), kLogoOnDark},
    };
    // A name without an entry, such as "chevron_down_darkmode", has no tint, and picture() then
    // returns the drawing in its own colours in either appearance.
    const auto tint = tints.constFind(name);
    if (tint == tints.constEnd())
        return std::nullopt;
    return *tint;
}

QPixmap PictureStore::picture(const QString &name)
{
    // The appearance is asked for on each call, so a change needs no clearing of the store.
    // Pixmaps handed out earlier keep their colours until they are requested again.
    return picture(name, platform::isDarkMode());
}

QPixmap PictureStore::picture(const QString &name, bool dark)
{
    const std::optional<QColor> tint = dark ? darkTint(name) : std::nullopt;
    if (tint) {
        const auto held = m_heldDark.constFind(name);
        if (held != m_heldDark.constEnd())
            return *held;
        // With `dark` false no tint is looked up, so this call goes one level deep and takes the
        // loading path below. It also fills m_held: asking for "copy" first dark and then light
        // runs the loader once.
        const QPixmap light = picture(name, false);
        // A null pixmap cannot be painted on, and leaving it out of m_heldDark lets the next
        // request try again.
        if (light.isNull())
            return light;
        return *m_heldDark.insert(name, tinted(light, *tint));
    }
    const auto held = m_held.constFind(name);
    if (held != m_held.constEnd())
        return *held;
    // Counted before the loader runs, so failures count too: three requests for a missing drawing
    // give 3, three for one that loads give 1.
    ++m_loads[name];
    QPixmap loaded = m_loader(name);
    // Only successes are held; a failed name goes back to the loader on its next request.
    if (!loaded.isNull())
        m_held.insert(name, loaded);
    return loaded;
}

int PictureStore::loadCount(const QString &name) const
{
    // value() gives 0 for a name never loaded and, unlike the operator[] used for counting, adds
    // no entry.
    return m_loads.value(name);
}

PictureStore &PictureStore::shared()
{
    // Created on first use and shared by all the accessors below, so they draw on the same held
    // pixmaps.
    static PictureStore store;
    return store;
}

QPixmap PictureStore::loadPictureResource(const QString &name)
{
    // The path below can be found only once the resources are registered.
    ensurePictureResources();
    QSvgRenderer renderer(QStringLiteral(":/pictures/%1.svg").arg(name));
    // An unknown name or an unreadable drawing ends here as a null pixmap, which picture() does
    // not keep.
    if (!renderer.isValid())
        return {};
    const QSize size = renderer.defaultSize();
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The pixmap has device pixels for a sharp result: a 24 x 24 drawing at ratio 2 gets 48 x 48
    // pixels and still takes up 24 x 24 on screen.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The target is given in logical units, as the painter already scales by the pixmap's ratio;
    // multiplying here as well would draw past the edges.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

// Each name is used both as a C++ function name and as the resource's file name, so it must be a
// valid identifier and match its SVG exactly, including case. Every line but the last needs its
// closing backslash.
#define OSTRELLE_PICTURES(X)                                                                       \
    X(link)                                                                                        \
    X(link_highlighted)                                                                            \
    X(copy)                                                                                        \
    X(copy_highlighted)                                                                            \
    X(play)                                                                                        \
    X(play_highlighted)                                                                            \
    X(chevron_down)                                                                                \
    X(chevron_down_darkmode)                                                                       \
    X(chevron_down_disabled)                                                                       \
    X(chevron_down_blue)                                                                           \
    X(checkcircle)                                                                                 \
    X(check_circle_white)                                                                          \
    X(sync_alt)                                                                                    \
    X(ExclamationTriangleWhite)                                                                    \
    X(Keylarge)                                                                                    \
    X(cogs_large)                                                                                  \
    X(cogs_large_white)                                                                            \
    X(minus_circle_disabled)                                                                       \
    X(times_circle)                                                                                \
    X(key_grey_big)                                                                                \
    X(key_grey_big_for_darkmode)                                                                   \
    X(layout_drag_separator_icon)                                                                  \
    X(minus_circle_disabled_30x30)                                                                 \
    X(info_circle_listbox_lightMode)                                                               \
    X(info_circle_listbox_DarkMode)

const QStringList &PictureStore::names()
{
// Turns each entry into a string literal followed by a comma, so the list keeps the order above;
// the comma after the last one is allowed in braces.
#define OSTRELLE_PICTURE_NAME(name) QStringLiteral(#name),
    static const QStringList all{OSTRELLE_PICTURES(OSTRELLE_PICTURE_NAME)};
#undef OSTRELLE_PICTURE_NAME
    return all;
}

namespace pictures {
// X(copy) becomes a function copy() that returns the shared store's picture "copy", tinted when
// the appearance is dark.
#define OSTRELLE_PICTURE_ACCESSOR(name)                                                            \
    QPixmap name()                                                                                 \
    {                                                                                              \
        return PictureStore::shared().picture(QStringLiteral(#name));                              \
    }
// Defines one accessor per listed name, so a new entry in the list gets its function and its place
// in names() together.
OSTRELLE_PICTURES(OSTRELLE_PICTURE_ACCESSOR)
#undef OSTRELLE_PICTURE_ACCESSOR
} // namespace pictures

} // namespace ostrelle
