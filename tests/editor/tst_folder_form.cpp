/*
 * Checks the folder form's rules without opening a window: where its rows go, which folder and
 * parent a form is bound to, and what a save writes and reports. Each save test builds a store of
 * its own through FolderStore and verifies ready() before using it. It then turns an id and a
 * parent into a FolderFormTarget, hands that to saveFolder, and checks the returned outcome. Where
 * a folder was written, the test also reads it back from the store.
 */
#include "store_builder.h"
#include "editor/folder_form.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using editor::FolderFormTarget;
using editor::FolderSaveOutcome;

namespace {

// A store with the folders Home (top level) and Work inside Home.
struct FolderStore {
    // Declared before store, so it is destroyed after it: members go in reverse order, and the
    // unlocked store must go first.
    test::BuiltStore built;
    std::unique_ptr<Credential> store;
    qint64 home = -1;
    qint64 work = -1;

    FolderStore()
    {
        // A constructor has no result to return, so a failed build leaves store null and both ids
        // at -1, and ready() then answers false.
        if (!built.isBuilt())
            return;
        store = built.unlock();
        // The third argument is the parent, -1 for none, and the fourth the position. Work's 3 is
        // the value that editKeepsTheParent expects to find again after an update.
        home = store->create_folder(QStringLiteral("Home"), QStringLiteral("house"), -1, -1, std::nullopt, -1, std::nullopt);
        work = store->create_folder(QStringLiteral("Work"), QStringLiteral("job"), home, 3, std::nullopt, -1, std::nullopt);
    }
    bool ready() const { return store && home >= 1 && work >= 1; }
};

} // namespace

// Qt Test runs the private slots; one ending in _data only supplies rows to the slot of the same
// name, which runs once for each row.
class FolderFormTest : public QObject {
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void targetFixedAtOpening_data();
    void targetFixedAtOpening();
    void newFolderMenuParent();
    void createInTheSelectedFolder();
    void createAtTheTopLevel();
    void editKeepsTheParent();
    void saveGoesToTheFolderThatWasOpened();
    void failedSaveKeepsTheFormOpen();
};

void FolderFormTest::placement_data()
{
    QTest::addColumn<bool>("parentShown");
    QTest::addColumn<int>("titleTop");
    QTest::addColumn<int>("descriptionTop");
    QTest::addColumn<int>("buttonsTop");
    // Without a parent row the title takes the place at 77. With one, the three lower rows move
    // down by 30: 77 to 107, 122 to 152, 167 to 197.
    QTest::newRow("no parent shown") << false << 77 << 122 << 167;
    QTest::newRow("parent shown") << true << 107 << 152 << 197;
}

void FolderFormTest::placement()
{
    QFETCH(bool, parentShown);
    QFETCH(int, titleTop);
    QFETCH(int, descriptionTop);
    QFETCH(int, buttonsTop);
    const editor::FolderFormPlacement placement = editor::folderFormPlacement(parentShown);
    QCOMPARE(placement.parentShown, parentShown);
    // The parent's own top is 77 in both rows, even when the parent isn't shown.
    QCOMPARE(placement.parentTop, 77);
    QCOMPARE(placement.titleTop, titleTop);
    QCOMPARE(placement.descriptionTop, descriptionTop);
    QCOMPARE(placement.buttonsTop, buttonsTop);
    // The width is cut to a whole number, not rounded: 87.9 gives 87, where rounding would give
    // 88.
    QCOMPARE(editor::folderPathLabelWidth(87.9), 87);
}

void FolderFormTest::targetFixedAtOpening_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<qint64>("parent");
    QTest::addColumn<qint64>("folderId");
    QTest::addColumn<qint64>("parentId");
    QTest::addColumn<bool>("editing");
    QTest::newRow("create folder") << qint64(-1) << qint64(-1) << qint64(-1) << qint64(-1) << false;
    QTest::newRow("add subfolder") << qint64(-1) << qint64(5) << qint64(-1) << qint64(5) << false;
    QTest::newRow("edit") << qint64(7) << qint64(-1) << qint64(7) << qint64(-1) << true;
    // An id counts from 1 up, so 0 is turned into -1 and the form neither edits nor shows a
    // parent.
    QTest::newRow("zeros mean none") << qint64(0) << qint64(0) << qint64(-1) << qint64(-1) << false;
}

void FolderFormTest::targetFixedAtOpening()
{
    QFETCH(qint64, id);
    QFETCH(qint64, parent);
    QFETCH(qint64, folderId);
    QFETCH(qint64, parentId);
    QFETCH(bool, editing);
    const FolderFormTarget target = editor::folderFormTarget(id, parent);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(target, (FolderFormTarget{folderId, parentId}));
    QCOMPARE(target.editing(), editing);
    QCOMPARE(target.parentShown(), parentId >= 1);
}

// With the flag off, the id is ignored and the result is -1; with it on, the id passes through as
// given, -1 included.
void FolderFormTest::newFolderMenuParent()
{
    QCOMPARE(editor::newFolderMenuParent(false, 9), qint64(-1));
    QCOMPARE(editor::newFolderMenuParent(true, 9), qint64(9));
    QCOMPARE(editor::newFolderMenuParent(true, -1), qint64(-1));
}

void FolderFormTest::createInTheSelectedFolder()
{
    FolderStore folders;
    QVERIFY(folders.ready());
    // A target with folder id -1 makes saveFolder create a folder, here under Work. The padded
    // texts show that the description is trimmed at both ends, tabs and line breaks included,
    // while the title is kept as typed.
    const FolderSaveOutcome outcome = editor::saveFolder(*folders.store, editor::folderFormTarget(-1, folders.work),
                                                         QStringLiteral(" Projects "), QStringLiteral("  \tcurrent\n "));
    QCOMPARE(outcome.hint, (editor::Hint{QStringLiteral("folder created successfully"), false}));
    QVERIFY(outcome.closed);
    QVERIFY(outcome.currentFolderId > folders.work);
    QCOMPARE(outcome.selectFolderRow, outcome.currentFolderId);
    const FoundFolder created = folders.store->find_folder(outcome.currentFolderId, -1);
    QCOMPARE(created.parent_id, folders.work);
    QCOMPARE(created.title, QStringLiteral(" Projects "));  // the title as typed
    QCOMPARE(created.description, QStringLiteral("current"));
}

void FolderFormTest::createAtTheTopLevel()
{
    FolderStore folders;
    QVERIFY(folders.ready());
    const FolderSaveOutcome outcome =
        editor::saveFolder(*folders.store, editor::folderFormTarget(-1, -1), QString(), QStringLiteral("   "));
    QVERIFY(outcome.closed);
    const FoundFolder created = folders.store->find_folder(outcome.currentFolderId, -1);
    QCOMPARE(created.id, outcome.currentFolderId);
    // Tests for below 1 rather than for -1, as ids start at 1 and anything lower means no parent.
    QVERIFY(created.parent_id < 1);
    QCOMPARE(created.title, QString());  // an empty title is stored as it is
    QCOMPARE(created.description, QString());
}

void FolderFormTest::editKeepsTheParent()
{
    FolderStore folders;
    QVERIFY(folders.ready());
    // An edit target carries no parent, only the folder's id. The update must therefore leave the
    // stored parent alone, not overwrite it with the target's -1.
    const FolderSaveOutcome outcome = editor::saveFolder(*folders.store, editor::folderFormTarget(folders.work, -1),
                                                         QStringLiteral("Office"), QStringLiteral(" desk\n"));
    QCOMPARE(outcome.hint, (editor::Hint{QStringLiteral("folder updated successfully"), false}));
    QVERIFY(outcome.closed);
    QCOMPARE(outcome.currentFolderId, qint64(-1));  // no folder is current after an update
    QCOMPARE(outcome.selectFolderRow, qint64(-1));
    const FoundFolder work = folders.store->find_folder(folders.work, -1);
    QCOMPARE(work.title, QStringLiteral("Office"));
    QCOMPARE(work.description, QStringLiteral("desk"));
    QCOMPARE(work.parent_id, folders.home);
    // Reads the row itself, since the position must also survive the update. Parameters are bound
    // from 1, result columns read from 0.
    auto position = folders.store->database_connection->prepare("SELECT position FROM Folders WHERE ID = ?");
    position.bind(1, folders.work);
    QVERIFY(position.step());
    QCOMPARE(position.int64(0), qint64(3));
}

// The form was opened on Work (to edit) or under Work (to create); the user then expanded Home
// in the list, which makes Home the window's current folder. The target fixed at opening still
// decides, so Home is never touched.
void FolderFormTest::saveGoesToTheFolderThatWasOpened()
{
    FolderStore folders;
    QVERIFY(folders.ready());
    // Both targets are made before the first save and hold plain ids, so saving through one can't
    // alter the other.
    const FolderFormTarget editWork = editor::folderFormTarget(folders.work, -1);
    const FolderFormTarget underWork = editor::folderFormTarget(-1, folders.work);

    QVERIFY(editor::saveFolder(*folders.store, editWork, QStringLiteral("Work 2"), QString()).closed);
    const FolderSaveOutcome created = editor::saveFolder(*folders.store, underWork, QStringLiteral("Sub"), QString());
    QVERIFY(created.closed);

    QCOMPARE(folders.store->find_folder(folders.work, -1).title, QStringLiteral("Work 2"));
    QCOMPARE(folders.store->find_folder(folders.home, -1).title, QStringLiteral("Home"));
    QCOMPARE(folders.store->find_folder(folders.home, -1).description, QStringLiteral("house"));
    QCOMPARE(folders.store->find_folder(created.currentFolderId, -1).parent_id, folders.work);
}

// The store holds just Home and Work, so Work's id plus 100 matches no folder. The update then
// yields an error hint and leaves the form open, with no row to select.
void FolderFormTest::failedSaveKeepsTheFormOpen()
{
    FolderStore folders;
    QVERIFY(folders.ready());
    // The folder was removed (by an import elsewhere, say) while the form was open.
    const FolderSaveOutcome outcome =
        editor::saveFolder(*folders.store, editor::folderFormTarget(folders.work + 100, -1), QStringLiteral("x"), {});
    QCOMPARE(outcome.hint, (editor::Hint{QStringLiteral("error"), true}));
    QVERIFY(!outcome.closed);
    QCOMPARE(outcome.selectFolderRow, qint64(-1));
}

// Registers a factory before main starts; the test object itself is made later, once the
// application object exists. The moc include below is needed because the Q_OBJECT class is defined
// in this .cpp file.
OSTRELLE_REGISTER_TEST(FolderFormTest)
#include "tst_folder_form.moc"
