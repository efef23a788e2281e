/*
 * Keeps the client's copy of the settings and reads and writes selected parts of the settings
 * store. Each method opens the store afresh through paths::openSettings(), so it sees what the
 * server wrote meanwhile. The flag methods work in the "Defaults" group. The list methods rewrite
 * schedule targets and the report list through one shared path, pruneListEntries().
 */
#include "clientsettings.h"

#include "store/paths.h"
#include "store/schedule.h"

using namespace Qt::StringLiterals;

namespace pw::client {

using settings::FlagTest;

namespace {
// The settings group that holds the flags.
const QString kDefaults = QStringLiteral("Defaults");
}

// Starting with an empty phone book means load() always has one to pass.
ClientSettings::ClientSettings(QObject *parent)
    : QObject(parent)
    , m_phoneBook(std::make_shared<EmptyPhoneBook>())
{
}

ClientSettings::~ClientSettings() = default;

void ClientSettings::setPhoneBook(std::shared_ptr<const PhoneBook> phoneBook)
{
    // Passing null restores the empty phone book instead of leaving none.
    m_phoneBook = phoneBook ? std::move(phoneBook) : std::make_shared<EmptyPhoneBook>();
}

void ClientSettings::load()
{
    auto store = paths::openSettings();
    m_settings = settings::load(*store, *m_phoneBook);
}

bool ClientSettings::takeNewRetrievalsNotice()
{
    // Taken once, at start: a later reload (the Setup dialog's) must not swallow a mark
    // the server set meanwhile.
    auto store = paths::openSettings();
    store->beginGroup(kDefaults);
    // A missing value reads as "FALSE". The store is written only when the mark was set, and the
    // in-memory retrieve flag is cleared either way.
    m_newRetrievals = settings::readFlag(*store, settings::kNewRetrieve, FlagTest::IsTrue, u"FALSE"_s);
    if (m_newRetrievals)
        settings::writeFlag(*store, settings::kNewRetrieve, false, FlagTest::IsTrue);
    m_settings.retrieveNewPages = false;
    return m_newRetrievals;
}

void ClientSettings::reloadSchedule()
{
    auto store = paths::openSettings();
    m_settings.scheduleRows = settings::readSchedule(*store);
    // Only the schedule rows are replaced before the signal goes out.
    Q_EMIT scheduleChanged();
}

void ClientSettings::save()
{
    auto store = paths::openSettings();
    settings::save(*store, m_settings);
}

namespace {

// Whether a schedule target names the list: exactly, or as "name N Minute Interval".
bool targetNames(const QString &target, const QString &name)
{
    // A target beginning with kAllWebBoxes never names a single list.
    if (target.startsWith(QLatin1StringView(kAllWebBoxes)))
        return false;
    // The blank is required: "News 15 Minute Interval" names "News", but "Newsletter" does not.
    return target == name || target.startsWith(name + u' ');
}

} // namespace

bool ClientSettings::renameListEntries(const QString &oldName, const QString &newName)
{
    return pruneListEntries(
        [&](QString &target) {
            if (!targetNames(target, oldName))
                return false;
            // The part after the old name is kept: "News 15 Minute Interval" becomes "Daily 15
            // Minute Interval".
            target = newName + target.mid(oldName.size());
            return true;
        },
        [&](QStringList &reports) {
            for (QString &report : reports) {
                if (report == oldName)
                    report = newName;
            }
        });
}

bool ClientSettings::removeListEntries(const QString &name)
{
    // Matching schedule rows are dropped, and every copy of the name leaves the report list.
    return pruneListEntries([&](QString &target) { return targetNames(target, name); },
                            [&](QStringList &reports) { reports.removeAll(name); }, true);
}

bool ClientSettings::pruneListEntries(const std::function<bool(QString &)> &schedule,
                                      const std::function<void(QStringList &)> &reports, bool removeMatches)
{
    // From the store, not from memory: the report list is only loaded while reports are
    // on, and the server may have moved the schedule on since it was read.
    auto store = paths::openSettings();
    QList<ScheduleRow> rows = settings::readSchedule(*store);
    const QList<ScheduleRow> before = rows;
    if (removeMatches) {
        // The predicate gets a copy here, so a removed row's target is never altered.
        rows.removeIf([&](const ScheduleRow &row) {
            QString target = row.webBox;
            return schedule(target);
        });
    } else {
        // Here the predicate may rewrite each row's target in place.
        for (ScheduleRow &row : rows)
            schedule(row.webBox);
    }
    QStringList reportList = settings::readList(*store, QStringLiteral("Reports"));
    const QStringList reportsBefore = reportList;
    reports(reportList);
    // Both lists are written back even when nothing changed.
    settings::writeSchedule(*store, rows);
    settings::writeList(*store, QStringLiteral("Reports"), reportList);
    m_settings.scheduleRows = rows;
    // The in-memory report list is replaced only while reports are on.
    if (m_settings.reportsEnabled)
        m_settings.reportLists = reportList;
    // True when either list changed, compared with what was read.
    return rows != before || reportList != reportsBefore;
}

void ClientSettings::saveScheduleAndReports()
{
    auto store = paths::openSettings();
    settings::writeSchedule(*store, m_settings.scheduleRows);
    // Writes the in-memory lists, unlike pruneListEntries(), which works from the store.
    settings::writeList(*store, QStringLiteral("Reports"), m_settings.reportLists);
}

void ClientSettings::setHints(bool on)
{
    // Kept in memory and written to the store at once.
    m_settings.hints = on;
    auto store = paths::openSettings();
    store->beginGroup(kDefaults);
    settings::writeFlag(*store, settings::kHints, on, FlagTest::IsTrue);
}

bool ClientSettings::showFirst() const
{
    auto store = paths::openSettings();
    store->beginGroup(kDefaults);
    // A missing value reads as off.
    return settings::readFlag(*store, settings::kShowFirst, FlagTest::IsOn, QStringLiteral("Off"));
}

void ClientSettings::setShowFirst(bool on)
{
    auto store = paths::openSettings();
    store->beginGroup(kDefaults);
    settings::writeFlag(*store, settings::kShowFirst, on, FlagTest::IsOn);
}

} // namespace pw::client
