#pragma once
// The named pictures that the windows draw. Each is loaded from the compiled-in resources on
// the first call that yields it and held for the rest of the run; a picture that nobody asks
// for is never loaded. Which variant to show (light or dark, highlighted) is the caller's choice,
// with one exception: the single-colour pictures drawn in a grey or blue that fades into a dark
// background are handed out in a lighter colour of their own while the platform is dark
// (darkTint), so that every window that draws them stays readable there.
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ostrelle {

class PictureStore {
public:
    using Loader = std::function<QPixmap(const QString &name)>;

    explicit PictureStore(Loader loader = loadPictureResource);

    // The held picture of that name; on the first call that loads one it is held from then on.
    // A null pixmap when the load yields none: nothing is held and the next call tries again.
    // In the dark appearance a picture with a darkTint comes in that colour, made from the
    // loaded picture once and held beside it.
    QPixmap picture(const QString &name);
    // The same in the appearance given rather than the platform's.
    QPixmap picture(const QString &name, bool dark);

    // The colour a picture is drawn in while the platform is dark; none for a picture that is
    // drawn as it is (a dark variant of its own, or colours that read on a dark background).
    static std::optional<QColor> darkTint(const QString &name);

    // How often the picture of that name was loaded (at most once once a load has succeeded).
    int loadCount(const QString &name) const;

    // The store behind the accessors below.
    static PictureStore &shared();

    // Renders ":/pictures/<name>.svg" at its own size (and the screen's pixel ratio); a null
    // pixmap when there is no such picture.
    static QPixmap loadPictureResource(const QString &name);

    // The names of all pictures, in the order of the accessors.
    static const QStringList &names();

private:
    Loader m_loader;
    QHash<QString, QPixmap> m_held;
    QHash<QString, QPixmap> m_heldDark;
    QHash<QString, int> m_loads;
};

// Makes the compiled-in pictures reachable under ":/pictures/"; the store and img call it.
void ensurePictureResources();

// One accessor per picture, each bearing the picture's name.
namespace pictures {
QPixmap link();
QPixmap link_highlighted();
QPixmap copy();
QPixmap copy_highlighted();
QPixmap play();
QPixmap play_highlighted();
QPixmap chevron_down();
QPixmap chevron_down_darkmode();
QPixmap chevron_down_disabled();
QPixmap chevron_down_blue();
QPixmap checkcircle();
QPixmap check_circle_white();
QPixmap sync_alt();
QPixmap ExclamationTriangleWhite();
QPixmap Keylarge();
QPixmap cogs_large();
QPixmap cogs_large_white();
QPixmap minus_circle_disabled();
QPixmap times_circle();
QPixmap key_grey_big();
QPixmap key_grey_big_for_darkmode();
QPixmap layout_drag_separator_icon();
QPixmap minus_circle_disabled_30x30();
QPixmap info_circle_listbox_lightMode();
QPixmap info_circle_listbox_DarkMode();
} // namespace pictures

} // namespace ostrelle
