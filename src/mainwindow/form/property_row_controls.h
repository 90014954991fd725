#pragma once
// The property rows of the record form on the main window. A row is one clone of each of the
// window's eight row arrays under one control index; editor::PropertyRows hands out the index,
// keeps the row's type and the display order, and this class keeps the window's clones in step
// with it: it makes them, lays them out in the form's mode, hides them and reads their texts.
// The controls of hidden rows are given to later rows, so that a window holds no more row
// controls than its two largest records need, however many records it shows.
// A loaded record of many rows makes the controls only of the rows near the band in sight
// (editor::bandsNearSight); the other rows wait with their texts, and get their controls as they
// come near it or when anything looks one of them up in the window's arrays.
#include "editor/form_states.h"
#include "editor/property_order.h"
#include "editor/row_layout.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <optional>
#include <vector>

namespace ostrelle {

class DesignLabel;
class DesignLine;
class DesignTextField;
class PasswordsWindow;
class PictureCanvas;
class RowBands;

// The form's appearance now: dark or light, with the window's two input colours.
editor::Appearance windowAppearance();
// The height of the rows' label and value inputs in the window's font (editor::rowInputHeight).
int rowInputHeight(const PasswordsWindow &w);

class PropertyRowControls final : public editor::RowTexts {
public:
    explicit PropertyRowControls(PasswordsWindow &window);
    ~PropertyRowControls() override;
    PropertyRowControls(const PropertyRowControls &) = delete;
    PropertyRowControls &operator=(const PropertyRowControls &) = delete;

    // Makes a row of `type` at display `position` (see editor::PropertiesOrder::insert) with the
    // two texts, lays out every row and gives the new row's label input the focus. The row's
    // clones get the index the rows hand out; std::logic_error when an array is out of step.
    editor::ControlIndex create_property(const QString &type, qint64 position, const QString &label,
                                         const QString &value);

    // The rows of a loaded record, appended in order with one layout pass for all of them; the
    // last row's label input gets the focus, as it would when they were made one by one.
    void create_properties(const std::vector<editor::PropertyEntry> &entries);

    // The layout pass: each listed row at its top, in the look of the form's mode (edit mode
    // while CancelButton is enabled), the description right below the rows, then the window's
    // vertical and horizontal passes.
    void order_properties();
    // The layout pass right after another with nothing done to the rows meanwhile (a load that
    // then takes its mode's look): when the mode, the appearance, the form's edges and the order
    // are those of that pass, the rows stand as it left them and only the description and the
    // window's vertical and horizontal passes run.
    void order_properties_again();

    // Moves the row one place up or down when it has a neighbour there, then lays out and runs
    // the change check in any case.
    void move_property(editor::ControlIndex index, editor::MoveDirection direction);
    // Hides the row's eight controls and erases their texts; no layout pass. The row's index
    // still finds its hidden controls until the next clear_properties.
    void delete_property(editor::ControlIndex index);
    // Hides every listed row, then refits the window's height; no layout pass. The hidden rows
    // keep their index and type until the next clear_properties that hides rows; the rows
    // hidden before that one lose them, and their controls wait for the next rows made.
    void clear_properties();

    // The row's display position; 0 also for a row that is not listed.
    qint64 properties_position(editor::ControlIndex index) const { return m_rows.properties_position(index); }

    // The properties JSON of the listed rows, in display order.
    QString properties_json() const;
    std::vector<editor::PropertyEntry> entries() const;

    // After a save: every listed row's static label shows its label input's text.
    void showSavedLabels();

    const editor::PropertyRows &rows() const { return m_rows; }

    // Whether the listed row's controls exist yet.
    bool made(editor::ControlIndex index) const { return !m_waiting.contains(index); }

    // The texts of a row's controls, or those a waiting row keeps for them.
    QString labelText(editor::ControlIndex index) const override;
    QString valueText(editor::ControlIndex index) const override;
    void eraseTexts(editor::ControlIndex index) override;

    // One row's eight controls.
    struct Controls {
        DesignTextField *labelInput = nullptr;
        DesignLabel *label = nullptr;
        PictureCanvas *menuButton = nullptr;
        PictureCanvas *copyButton = nullptr;
        PictureCanvas *runButton = nullptr;
        DesignTextField *valueInput = nullptr;
        DesignLine *labelLine = nullptr;
        DesignLine *valueLine = nullptr;

        QList<QWidget *> all() const;
    };

private:
    // A row under the index the rows hand out next, in controls made for it or taken from a
    // hidden row's; no layout pass, no focus.
    editor::ControlIndex makeRow(const QString &type, qint64 position, const QString &label, const QString &value);
    // A row under the index the rows hand out next, whose controls are not made yet.
    editor::ControlIndex reserveRow(const QString &type, qint64 position);
    // The row's controls, at its display position, with its texts; no layout pass, no focus.
    void makeControls(editor::ControlIndex index, qint64 position, const QString &type, const QString &label,
                      const QString &value);
    // Made right in `band`, the band of the row's place.
    Controls newControls(QWidget *band, editor::ControlIndex index);
    Controls spareControls(editor::ControlIndex index);
    // The controls of the waiting rows of `band`, or of the waiting row at display `position`;
    // each row stands as the last layout pass would have placed it.
    void makeBand(qint64 band);
    void makeWaitingAt(qint64 position);
    // The arrays' hook for an index looked up whose controls are not made yet.
    void makeWaiting(editor::ControlIndex index);
    // The rows near the bands in sight; a request while rows are being made, or while a layout
    // pass runs, is held and carried out right after.
    void makeNearSight(qint64 firstInSight, qint64 lastInSight);
    void holdSight() { ++m_sightHolds; }
    void releaseSight();
    // The rows hidden before the current clear give up their index and type, and their controls
    // become spare.
    void recycleHidden();
    void hideRow(editor::ControlIndex index);
    // The bands on the form page that hold the rows' controls, made with the first row.
    RowBands &bands();
    // The window's PropertyTypes and PropertiesOrder follow the rows, for the parts of the
    // window that read them (the horizontal layout, the width fitting).
    void publishOrder();
    // The description and the window's passes that end every layout pass.
    void finishLayout(const editor::FormLayoutValues &layout);

    // What the rows' places and looks follow; a row's type stays with its index.
    struct PassInputs {
        bool editMode = false;
        editor::Appearance appearance;
        editor::FormLayoutValues layout;
        QList<editor::ControlIndex> order;

        bool operator==(const PassInputs &) const = default;
    };
    PassInputs passInputs() const;
    // A row's place and look in a layout pass; no tab order.
    void layoutRow(const Controls &row, editor::ControlIndex index, qint64 position, const PassInputs &inputs);

    PasswordsWindow &w;
    editor::PropertyRows m_rows;
    QList<editor::ControlIndex> m_hidden;
    std::deque<Controls> m_spare;
    QPointer<RowBands> m_bands;
    std::optional<PassInputs> m_lastPass;  // of the last full layout pass
    struct WaitingTexts {
        QString label;
        QString value;
    };
    QHash<editor::ControlIndex, WaitingTexts> m_waiting;
    int m_sightHolds = 0;
    bool m_sightMoved = false;  // while held
    qint64 m_firstInSight = -1;
    qint64 m_lastInSight = -1;
};

} // namespace ostrelle
