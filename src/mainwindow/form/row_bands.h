#pragma once
// The bands on the form page that hold the property rows' controls (editor::rowBand): plain
// widgets as wide as the page, each covering only the stretch of its own rows, so that the mouse
// reaches the controls of every band and whatever lies below the bands. A row control's
// coordinates are its band's; FormScroll and the mouse handlers map through it.
// Only the bands in sight take updates: a load shows thousands of controls at once, and each
// would otherwise be queued for a repaint of its own, out of sight or not. A band coming into
// sight is repainted whole. Whoever makes rows' controls late is told which bands are in sight.
#include "editor/row_layout.h"

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace ostrelle {

class RowBands final : public QObject {
public:
    explicit RowBands(QWidget *page);

    // The band of the row at display position `position`, made when there is none yet.
    QWidget *band(qint64 position);
    // Gives each band its stretch for `rowCount` listed rows, making the bands missing for them;
    // bands without rows hide.
    void place(const editor::FormLayoutValues &layout, qsizetype rowCount);

    // Called with the first and the last band in sight whenever that may have changed: after
    // place, and when the page scrolls or the room it shows in changes.
    void setSightFollower(std::function<void(qint64 first, qint64 last)> follower) { m_follower = std::move(follower); }

    // Moves `control` into `band` as it stood: shown or hidden, and with the keyboard focus
    // (and a text field's selection) when it had it; no other control takes the focus meanwhile.
    static void put(QWidget *control, QWidget *band);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateInSightOnly();

    QWidget *m_page;
    std::vector<QWidget *> m_bands;
    std::function<void(qint64, qint64)> m_follower;
};

} // namespace ostrelle
