#include "mainwindow/form/property_row_controls.h"

#include "app/pictures.h"
#include "editor/row_layout.h"
#include "mainwindow/control_metrics.h"
#include "mainwindow/form/row_bands.h"
#include "mainwindow/form_geometry.h"
#include "mainwindow/form_scroll.h"
#include "mainwindow/passwords_window.h"
#include "platform_gui/screen.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>

#include <stdexcept>
#include <utility>

namespace ostrelle {

namespace {

using editor::ControlIndex;

using RowControls = PropertyRowControls::Controls;

RowControls rowControls(const PasswordsWindow &w, ControlIndex index)
{
    RowControls row{w.PropertyLabelInput[index], w.PropertyLabel[index], w.PropertyDropdownButton[index],
                    w.PropertyCopyButton[index], w.PropertyRunButton[index], w.PropertyValueInput[index],
                    w.PropertyLabelSeparatorLine[index], w.PropertyValueSeparatorLine[index]};
    if (row.all().contains(nullptr))
        throw std::logic_error("A property row lacks one of its controls.");
    return row;
}

// One control of the row, for a walk that reads or erases texts over every row: looking up all
// eight costs as much as the reading.
template <typename Control>
Control *rowControl(const ControlArray<Control> &array, ControlIndex index)
{
    Control *control = array[index];
    if (!control)
        throw std::logic_error("A property row lacks one of its controls.");
    return control;
}

// Calls `f` with each of the eight row arrays.
template <typename Window, typename F>
void forEachRowArray(Window &w, F f)
{
    f(w.PropertyLabelInput);
    f(w.PropertyLabel);
    f(w.PropertyDropdownButton);
    f(w.PropertyCopyButton);
    f(w.PropertyRunButton);
    f(w.PropertyValueInput);
    f(w.PropertyLabelSeparatorLine);
    f(w.PropertyValueSeparatorLine);
}

// Every array hands out `index` next, so the eight clones of the row share it with the rows.
void requireNextIndex(const PasswordsWindow &w, ControlIndex index)
{
    bool inStep = true;
    forEachRowArray(w, [&](const auto &array) { inStep = inStep && array.nextIndex() == index; });
    if (!inStep)
        throw std::logic_error("The property row arrays are out of step with the rows.");
}

editor::FormLayoutValues layoutValues(const PasswordsWindow &w)
{
    editor::FormLayoutValues layout =
        mainwindow::formEdges(w.canvas()->width(), w.search_passwords_box_percent, w.FormLabelsPercent)
            .layoutValues(mainwindow::formTop(w.TitleInput->y(), w.TitleInput->height()));
    layout.rowHeight = rowInputHeight(w);
    return layout;
}

void setTop(QWidget *control, int top)
{
    control->move(control->x(), top);
}

void setHeight(QWidget *control, int height)
{
    if (control->height() != height)
        control->resize(control->width(), height);
}

// Into the band of its row: the focus and the shown state go along.
void putInto(QWidget *band, const RowControls &row)
{
    for (QWidget *control : row.all())
        RowBands::put(control, band);
}

void setLineY(DesignLine *line, int y)
{
    line->setEndPoints({line->from().x(), y}, {line->to().x(), y});
}

// The control's palette gives the role this colour of its own, in every colour group.
bool ownColour(const QPalette &palette, QPalette::ColorRole role, const QColor &colour)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (!palette.isBrushSet(group, role) || palette.color(group, role) != colour)
            return false;
    }
    return true;
}

// Each layout pass sets the look of every row again, mostly to what it was; a palette or a
// cursor set again still costs Qt a resolve or an event per control, thousands per pass.
void setBackground(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    if (ownColour(palette, QPalette::Base, colour))
        return;
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
}

// A line edit made read-only again, or a control enabled again, still redraws or tells the
// accessibility layer, though nothing changes.
void setReadOnly(QLineEdit *field, bool readOnly)
{
    if (field->isReadOnly() != readOnly)
        field->setReadOnly(readOnly);
}

void setEnabled(QWidget *control, bool enabled)
{
    if (control->testAttribute(Qt::WA_ForceDisabled) == enabled)
        control->setEnabled(enabled);
}

void setCursorShape(QWidget *control, Qt::CursorShape shape)
{
    if (!control->testAttribute(Qt::WA_SetCursor) || control->cursor().shape() != shape)
        control->setCursor(shape);
}

// Back to the design's colours: a highlight's text colours go. An input background alone stays
// when the next layout pass sets one anyway (the light appearance), which then finds it mostly
// right; resetting and setting a palette costs Qt a resolve each, for thousands of controls.
void plainColours(QWidget *control, bool backgroundSetAgain)
{
    const QPalette &palette = control->palette();
    QPalette kept;
    if (backgroundSetAgain) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (palette.isBrushSet(group, QPalette::Base))
                kept.setBrush(group, QPalette::Base, palette.brush(group, QPalette::Base));
        }
    }
    if (palette.resolveMask() != kept.resolveMask())
        control->setPalette(QPalette());
}

// A name set anew is announced anew: only a changed one is set.
void name(QWidget *control, const QString &text)
{
    if (control->accessibleName() != text)
        control->setAccessibleName(text);
}

// What an assistive tool reads for the row's controls; they follow its label as it is edited.
void nameRow(const RowControls &row, const QString &type)
{
    const editor::RowAccessibleNames names = editor::rowAccessibleNames(type, row.labelInput->wholeText());
    name(row.valueInput, names.valueInput);
    name(row.copyButton, names.copyButton);
    name(row.runButton, names.runButton);
    name(row.menuButton, names.menuButton);
}

QPixmap picture(const QString &name)
{
    return PictureStore::shared().picture(name);
}

// Showing, hiding and placing a control on a page that shows costs a look at its siblings; on a
// hidden page it costs nothing. Hiding and showing the page costs a walk over every control on
// it, hidden ones and those kept for later rows included, so it pays for many rows only. Not
// while the focus is on the page, which hiding it would move.
// The first paint after a load then weighs each control shown against every sibling stacked
// above it, even outside the scrolled band; the rows' bands keep those siblings few.
class PageHiddenMeanwhile {
public:
    PageHiddenMeanwhile(QWidget *page, qsizetype rows)
        : m_page(rows >= editor::kRowsPerBand && page->isVisible() && !page->isAncestorOf(QApplication::focusWidget())
                     ? page
                     : nullptr)
    {
        if (m_page)
            m_page->hide();
    }
    ~PageHiddenMeanwhile()
    {
        if (m_page)
            m_page->show();
    }
    PageHiddenMeanwhile(const PageHiddenMeanwhile &) = delete;
    PageHiddenMeanwhile &operator=(const PageHiddenMeanwhile &) = delete;

private:
    QWidget *m_page;
};

} // namespace

int rowInputHeight(const PasswordsWindow &w)
{
    // The template stands for every row: the rows take the window's font.
    const DesignTextField &input = *w.PropertyValueInput[0];
    return editor::rowInputHeight(mainwindow::heightForText(input, input.height()));
}

editor::Appearance windowAppearance()
{
    editor::Appearance appearance;
    appearance.dark = platform::isDarkMode();
    appearance.enabledInput = PasswordsWindow::enabled_input_background_color();
    appearance.disabledInput = PasswordsWindow::disabled_input_background_color();
    return appearance;
}

PropertyRowControls::PropertyRowControls(PasswordsWindow &window)
    : w(window)
{
    const auto make = [this](qint64 index) { makeWaiting(index); };
    forEachRowArray(w, [&make](auto &array) { array.setMissingMemberMaker(make); });
}

PropertyRowControls::~PropertyRowControls()
{
    if (m_bands)
        m_bands->setSightFollower(nullptr);
    forEachRowArray(w, [](auto &array) { array.setMissingMemberMaker(nullptr); });
}

QList<QWidget *> PropertyRowControls::Controls::all() const
{
    return {labelInput, label, menuButton, copyButton, runButton, valueInput, labelLine, valueLine};
}

ControlIndex PropertyRowControls::create_property(const QString &type, qint64 position, const QString &label,
                                                  const QString &value)
{
    const ControlIndex index = makeRow(type, position, label, value);
    publishOrder();
    order_properties();
    rowControls(w, index).labelInput->setFocus();
    return index;
}

void PropertyRowControls::create_properties(const std::vector<editor::PropertyEntry> &entries)
{
    ControlIndex last = 0;
    {
        const PageHiddenMeanwhile hidden(w.formPage(), qsizetype(entries.size()));
        const bool allMade = qsizetype(entries.size()) <= editor::kRowsAlwaysMade;
        for (const editor::PropertyEntry &entry : entries) {
            if (allMade || m_rows.order().size() < editor::kRowsPerBand) {
                last = makeRow(entry.type, -1, entry.label, entry.value);
            } else {
                last = reserveRow(entry.type, -1);
                m_waiting.insert(last, {entry.label, entry.value});
            }
        }
        publishOrder();
        order_properties();
    }
    if (last > 0)
        rowControls(w, last).labelInput->setFocus();
}

ControlIndex PropertyRowControls::makeRow(const QString &type, qint64 position, const QString &label,
                                          const QString &value)
{
    const ControlIndex index = reserveRow(type, position);
    makeControls(index, position < 0 ? m_rows.order().size() - 1 : m_rows.properties_position(index), type, label,
                 value);
    return index;
}

ControlIndex PropertyRowControls::reserveRow(const QString &type, qint64 position)
{
    requireNextIndex(w, m_rows.lastIndex() + 1);
    const ControlIndex index = m_rows.create_property(type, position);
    w.PropertyTypes.insert(index, type);
    forEachRowArray(w, [](auto &array) { array.reserve(); });
    return index;
}

void PropertyRowControls::makeControls(ControlIndex index, qint64 position, const QString &type, const QString &label,
                                       const QString &value)
{
    QWidget *band = bands().band(position);
    const RowControls row = m_spare.empty() ? newControls(band, index) : spareControls(index);
    putInto(band, row);
    row.labelInput->setWholeText(label);
    row.label->setText(label);
    const editor::RowButtonLefts lefts = editor::rowButtonLefts(w.canvas()->width());
    row.menuButton->move(lefts.menu, row.menuButton->y());
    row.copyButton->move(lefts.copy, row.copyButton->y());
    row.runButton->move(lefts.run, row.runButton->y());
    const QString runPicture = editor::runPictureName(type);
    if (!runPicture.isEmpty())
        row.runButton->setBackdrop(picture(runPicture));
    // The echo mode first: a field lays its whole text out again when the mode changes, which
    // for a value of megabytes costs seconds.
    row.valueInput->setTextEcho(editor::maskedWhenMade(type) ? QLineEdit::Password : QLineEdit::Normal);
    row.valueInput->setWholeText(value);
    nameRow(row, type);
    name(row.labelInput, editor::labelInputAccessibleName(position));

    for (QWidget *control : {static_cast<QWidget *>(row.labelInput), static_cast<QWidget *>(row.label),
                             static_cast<QWidget *>(row.menuButton), static_cast<QWidget *>(row.copyButton),
                             static_cast<QWidget *>(row.valueInput)})
        control->show();
    row.runButton->setVisible(!runPicture.isEmpty());
    row.labelLine->setVisible(editor::separatorLinesShown(type));
    row.valueLine->setVisible(editor::separatorLinesShown(type));
}

// Made in this order, so that Tab goes from a row's label input to its value input.
RowControls PropertyRowControls::newControls(QWidget *band, ControlIndex index)
{
    w.setNewRowControlsParent(band);
    const auto pageAgain = qScopeGuard([this] { w.setNewRowControlsParent(nullptr); });
    RowControls row;
    row.labelInput = w.PropertyLabelInput.cloneAt(index);
    row.label = w.PropertyLabel.cloneAt(index);
    row.menuButton = w.PropertyDropdownButton.cloneAt(index);
    row.copyButton = w.PropertyCopyButton.cloneAt(index);
    row.runButton = w.PropertyRunButton.cloneAt(index);
    row.valueInput = w.PropertyValueInput.cloneAt(index);
    row.labelLine = w.PropertyLabelSeparatorLine.cloneAt(index);
    row.valueLine = w.PropertyValueSeparatorLine.cloneAt(index);
    for (PictureCanvas *button : {row.menuButton, row.copyButton, row.runButton})
        button->setActsAsButton(true);
    // The controls stay together for every row they serve later, under its index.
    QObject::connect(row.labelInput, &QLineEdit::textChanged, row.labelInput,
                     [this, row] { nameRow(row, w.PropertyTypes.value(row.labelInput->Index)); });
    return row;
}

// The controls keep what the layout pass does not set again from the row they served: a
// highlight's text colours and the copy button's highlighted picture go back to the design's.
RowControls PropertyRowControls::spareControls(ControlIndex index)
{
    RowControls row = m_spare.front();
    m_spare.pop_front();
    w.PropertyLabelInput.adoptAt(index, row.labelInput);
    w.PropertyLabel.adoptAt(index, row.label);
    w.PropertyDropdownButton.adoptAt(index, row.menuButton);
    w.PropertyCopyButton.adoptAt(index, row.copyButton);
    w.PropertyRunButton.adoptAt(index, row.runButton);
    w.PropertyValueInput.adoptAt(index, row.valueInput);
    w.PropertyLabelSeparatorLine.adoptAt(index, row.labelLine);
    w.PropertyValueSeparatorLine.adoptAt(index, row.valueLine);
    const bool backgroundSetAgain = !windowAppearance().dark;
    plainColours(row.labelInput, backgroundSetAgain);
    plainColours(row.label, false);
    plainColours(row.valueInput, backgroundSetAgain);
    row.copyButton->setBackdrop(pictures::copy());
    return row;
}

void PropertyRowControls::recycleHidden()
{
    for (const ControlIndex index : std::as_const(m_hidden)) {
        const RowControls row{w.PropertyLabelInput.release(index),         w.PropertyLabel.release(index),
                              w.PropertyDropdownButton.release(index),     w.PropertyCopyButton.release(index),
                              w.PropertyRunButton.release(index),          w.PropertyValueInput.release(index),
                              w.PropertyLabelSeparatorLine.release(index), w.PropertyValueSeparatorLine.release(index)};
        w.PropertyTypes.remove(index);
        if (!row.all().contains(nullptr))
            m_spare.push_back(row);
    }
    m_rows.forget(m_hidden);
    m_hidden.clear();
}

PropertyRowControls::PassInputs PropertyRowControls::passInputs() const
{
    return {w.CancelButton->isEnabled(), windowAppearance(), layoutValues(w), m_rows.order().indexes()};
}

void PropertyRowControls::order_properties_again()
{
    const PassInputs inputs = passInputs();
    if (inputs == m_lastPass)
        finishLayout(inputs.layout);
    else
        order_properties();
}

void PropertyRowControls::order_properties()
{
    m_lastPass = passInputs();
    bands().place(m_lastPass->layout, m_rows.order().size());
    // A row made amid the pass, when moving a focused control scrolls the form, would be linked
    // into the tab chain ahead of the pass's own rows.
    holdSight();
    const auto release = qScopeGuard([this] { releaseSight(); });
    qint64 position = 0;
    // Tab follows the rows as shown, from the title on and on to the description after the last
    // row: reused controls and moved rows keep their old place in the focus chain otherwise.
    QWidget *previousValue = w.TitleInput;
    for (const ControlIndex index : m_rows.order()) {
        if (m_waiting.contains(index)) {
            ++position;
            continue;
        }
        const RowControls row = rowControls(w, index);
        layoutRow(row, index, position, *m_lastPass);
        QWidget::setTabOrder(previousValue, row.labelInput);
        QWidget::setTabOrder(row.labelInput, row.valueInput);
        previousValue = row.valueInput;
        ++position;
    }
    finishLayout(m_lastPass->layout);
}

void PropertyRowControls::layoutRow(const RowControls &row, ControlIndex index, qint64 position,
                                    const PassInputs &inputs)
{
    const QString type = m_rows.types().value(index);
    QWidget *band = bands().band(position);
    putInto(band, row);
    // The geometry is the page's; the controls stand in their band's coordinates.
    const int origin = band->y();
    const editor::RowGeometry geometry = editor::rowGeometry(inputs.layout, position, type);
    setHeight(row.labelInput, inputs.layout.rowHeight);
    setHeight(row.valueInput, inputs.layout.rowHeight);
    // The static label stands 2 px shorter than the inputs, as in the design.
    setHeight(row.label, inputs.layout.rowHeight - 2);
    setTop(row.menuButton, geometry.menuButtonTop - origin);
    setTop(row.copyButton, geometry.copyButtonTop - origin);
    setTop(row.runButton, geometry.runButtonTop - origin);
    setTop(row.labelInput, geometry.top - origin);
    setTop(row.label, geometry.top - origin);
    setTop(row.valueInput, geometry.top - origin);
    name(row.labelInput, editor::labelInputAccessibleName(position));
    setEnabled(row.copyButton, true);
    setCursorShape(row.copyButton, Qt::PointingHandCursor);
    setCursorShape(row.runButton, Qt::PointingHandCursor);
    setEnabled(row.labelInput, true);
    setEnabled(row.valueInput, true);

    const editor::RowLook look = editor::rowLook(type, inputs.editMode, inputs.appearance);
    setEnabled(row.menuButton, look.menuEnabled);
    setCursorShape(row.menuButton, look.menuCursor);
    row.menuButton->setBackdrop(picture(look.menuPicture));
    if (look.labelInputVisible)
        row.labelInput->setVisible(*look.labelInputVisible);
    setReadOnly(row.labelInput, look.labelInputReadOnly);
    row.label->setVisible(look.staticLabelVisible);
    setReadOnly(row.valueInput, look.valueInputReadOnly);
    if (look.valueMasked)
        row.valueInput->setTextEcho(*look.valueMasked ? QLineEdit::Password : QLineEdit::Normal);
    if (look.inputBackground) {
        setBackground(row.labelInput, *look.inputBackground);
        setBackground(row.valueInput, *look.inputBackground);
    }
    if (look.valueInputVisible)
        row.valueInput->setVisible(*look.valueInputVisible);
    if (look.copyButtonVisible)
        row.copyButton->setVisible(*look.copyButtonVisible);
    if (look.linesVisible) {
        row.labelLine->setVisible(*look.linesVisible);
        row.valueLine->setVisible(*look.linesVisible);
        setLineY(row.labelLine, geometry.labelLine.y - origin);
        setLineY(row.valueLine, geometry.valueLine.y - origin);
    }
}

void PropertyRowControls::makeWaiting(ControlIndex index)
{
    if (m_waiting.contains(index))
        makeBand(editor::rowBand(m_rows.properties_position(index)));
}

void PropertyRowControls::makeNearSight(qint64 firstInSight, qint64 lastInSight)
{
    m_firstInSight = firstInSight;
    m_lastInSight = lastInSight;
    if (m_waiting.isEmpty())
        return;
    if (m_sightHolds > 0) {
        m_sightMoved = true;
        return;
    }
    holdSight();
    const auto release = qScopeGuard([this] { releaseSight(); });
    for (const qint64 band : editor::bandsNearSight(firstInSight, lastInSight, m_rows.order().size()))
        makeBand(band);
}

void PropertyRowControls::releaseSight()
{
    if (--m_sightHolds == 0 && std::exchange(m_sightMoved, false))
        makeNearSight(m_firstInSight, m_lastInSight);
}

void PropertyRowControls::makeBand(qint64 band)
{
    const qint64 end = std::min<qint64>((band + 1) * editor::kRowsPerBand, m_rows.order().size());
    for (qint64 position = band * editor::kRowsPerBand; position < end; ++position)
        makeWaitingAt(position);
}

// The row takes the place and look of the last layout pass, its place in the tab chain right
// after the row made above it, and the horizontal pass's widths.
void PropertyRowControls::makeWaitingAt(qint64 position)
{
    const ControlIndex index = m_rows.order().at(position);
    const auto found = m_waiting.constFind(index);
    if (found == m_waiting.cend())
        return;
    const WaitingTexts texts = found.value();
    m_waiting.erase(found);
    makeControls(index, position, m_rows.types().value(index), texts.label, texts.value);
    const RowControls row = rowControls(w, index);
    layoutRow(row, index, position, m_lastPass ? *m_lastPass : passInputs());
    QWidget *previousValue = w.TitleInput;
    for (qint64 above = position - 1; above >= 0; --above) {
        const ControlIndex aboveIndex = m_rows.order().at(above);
        if (!m_waiting.contains(aboveIndex)) {
            previousValue = rowControl(w.PropertyValueInput, aboveIndex);
            break;
        }
    }
    QWidget::setTabOrder(previousValue, row.labelInput);
    QWidget::setTabOrder(row.labelInput, row.valueInput);
    w.place_row_widths(position);
    // Where a load leaves every value.
    row.valueInput->setCursorPosition(0);
}

void PropertyRowControls::finishLayout(const editor::FormLayoutValues &layout)
{
    setTop(w.DescriptionInput, editor::descriptionTop(layout, m_rows.order().size()));
    w.properties_window_size();
    w.set_form_widths();
}

void PropertyRowControls::move_property(ControlIndex index, editor::MoveDirection direction)
{
    m_rows.move_property(index, direction);
    publishOrder();
    order_properties();
    w.form_status_changed();
}

void PropertyRowControls::delete_property(ControlIndex index)
{
    if (!m_rows.order().contains(index))
        return;
    if (!m_waiting.contains(index))
        hideRow(index);
    m_rows.delete_property(index, *this);
    m_hidden.append(index);
    publishOrder();
}

void PropertyRowControls::clear_properties()
{
    // A load clears twice; only a clear that hides rows starts a new round, so that the rows of
    // the record shown before stay hidden under their indexes until the next load.
    if (!m_rows.order().isEmpty())
        recycleHidden();
    const QList<ControlIndex> shown = m_rows.order().indexes();
    {
        const PageHiddenMeanwhile hidden(w.formPage(), shown.size() - m_waiting.size());
        for (const ControlIndex index : shown) {
            if (!m_waiting.contains(index))
                hideRow(index);
        }
    }
    m_rows.clear_properties(*this);
    m_hidden += shown;
    publishOrder();
    // Bands without rows hide: a band left standing lies over the description and takes its
    // mouse, in the folder form and the folder panel as much as in the next record.
    if (m_bands)
        m_bands->place(layoutValues(w), 0);
    // The next record starts at the top of the form.
    w.formScroll()->scrollTo(0);
    w.properties_window_size();
}

std::vector<editor::PropertyEntry> PropertyRowControls::entries() const
{
    return m_rows.entries(*this);
}

QString PropertyRowControls::properties_json() const
{
    return editor::properties_json(m_rows.entries(*this));
}

void PropertyRowControls::showSavedLabels()
{
    for (const ControlIndex index : m_rows.order()) {
        if (m_waiting.contains(index))
            continue;
        const RowControls row = rowControls(w, index);
        row.label->setText(row.labelInput->wholeText());
    }
}

QString PropertyRowControls::labelText(ControlIndex index) const
{
    if (const auto found = m_waiting.constFind(index); found != m_waiting.cend())
        return found->label;
    return rowControl(w.PropertyLabelInput, index)->wholeText();
}

QString PropertyRowControls::valueText(ControlIndex index) const
{
    if (const auto found = m_waiting.constFind(index); found != m_waiting.cend())
        return found->value;
    return rowControl(w.PropertyValueInput, index)->wholeText();
}

// setText also empties a text field's undo history, which would keep the old text otherwise.
void PropertyRowControls::eraseTexts(ControlIndex index)
{
    if (m_waiting.remove(index))
        return;
    rowControl(w.PropertyLabelInput, index)->setWholeText(QString());
    rowControl(w.PropertyLabel, index)->setText(QString());
    rowControl(w.PropertyValueInput, index)->setWholeText(QString());
}

void PropertyRowControls::hideRow(ControlIndex index)
{
    for (QWidget *control : rowControls(w, index).all())
        control->hide();
}

RowBands &PropertyRowControls::bands()
{
    if (!m_bands) {
        m_bands = new RowBands(w.formPage());
        m_bands->setSightFollower([this](qint64 first, qint64 last) { makeNearSight(first, last); });
    }
    return *m_bands;
}

void PropertyRowControls::publishOrder()
{
    w.PropertiesOrder = m_rows.order().indexes();
}

} // namespace ostrelle
