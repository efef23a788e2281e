/*
 * Implements the Link Wizard, which fetches one web page, shows each link found on it as a
 * checkable row, and appends the ticked links to a URL List editor. A fetch runs from
 * fetchTypedUrl to PageFetch::startTransfer and then to PageParsing. setBusy disables the buttons
 * and the status bar shows progress for the length of that call. Drill Down and First both refill
 * the address field and call fetchTypedUrl, so every fetch takes the same path. The PageFetch is
 * held by reference, not owned, which is why the destructor stops a fetch still running.
 */
#include "linkwizard.h"

#include "client/app/editor/urllisteditor.h"

#include "client/core/newentry.h"
#include "client/core/pagefetch.h"
#include "client/core/pageparsing.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "gui/waitcursor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace pw::client {

QString linkWizardAddress(const QString &typed)
{
    const QString lower = typed.left(8).toLower();
    if (lower.startsWith(u"http://"_s) || lower.startsWith(u"https://"_s))
        return typed;
    return u"http://"_s + typed;
}

namespace {

// A numbered instruction line: the number, two spaces, then wrapping text.
QLabel *hint(const QString &number, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(number + u"  "_s + text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

LinkWizard::LinkWizard(UrlListEditor &editor, PageFetch &fetch, const Settings &settings)
    : QDialog(&editor)
    , m_editor(editor)
    , m_fetch(fetch)
    , m_settings(settings)
{
    setObjectName(u"linkwizard"_s);
    setWindowTitle(tr("Link Wizard"));
    setAttribute(Qt::WA_DeleteOnClose);
    // No close box: the wizard ends through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The editor waits behind the wizard.
    setWindowModality(Qt::WindowModal);
    resize(520, 470);

    m_urlToGet = new QLineEdit(this);
    m_urlToGet->setObjectName(u"urltoget"_s);
    m_username = new QLineEdit(this);
    m_username->setObjectName(u"username"_s);
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"password"_s);
    m_mask = new QCheckBox(tr("Mask Password"), this);
    m_mask->setObjectName(u"maskpassword"_s);
    // The mask box drives the password echo mode in both directions.
    connect(m_mask, &QCheckBox::toggled, this,
            [this](bool on) { m_password->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); });
    m_get = new QPushButton(tr("Get"), this);
    m_get->setObjectName(u"getbtn"_s);
    m_get->setDefault(true);
    m_first = new QPushButton(tr("First"), this);
    m_first->setObjectName(u"firstbtn"_s);

    m_linkList = new QListWidget(this);
    m_linkList->setObjectName(u"displayurls"_s);
    m_linkList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_popup = new QMenu(this);
    QAction *drillItem = m_popup->addAction(tr("&Drill Down"), this, &LinkWizard::drillDown);
    // The menu item is enabled only when a row is current; the menu opens at the click point,
    // mapped from viewport to screen coordinates.
    connect(m_linkList, &QWidget::customContextMenuRequested, this, [this, drillItem](const QPoint &pos) {
        drillItem->setEnabled(m_linkList->currentItem() != nullptr);
        m_popup->popup(m_linkList->viewport()->mapToGlobal(pos));
    });

    const auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Buttons made here are not auto-default, so Enter keeps going to Get, the one default
        // button.
        b->setAutoDefault(false);
        return b;
    };
    m_drill = button(tr("Drill Down"), u"drilldownbtn"_s);
    m_selectAll = button(tr("Select All"), u"selectallbtn"_s);
    m_abort = button(tr("Abort"), u"abortbtn"_s);
    // Abort is enabled only while a fetch is under way; setBusy always sets it opposite to the
    // other buttons.
    m_abort->setEnabled(false);
    m_ok = button(tr("OK"), u"okbtn"_s);
    m_cancel = button(tr("Cancel"), u"cancelbtn"_s);
    QPushButton *help = button(tr("Help"), u"helpbtn"_s);
    m_status = new QStatusBar(this);
    m_status->setObjectName(u"statusbar"_s);
    m_status->setSizeGripEnabled(false);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(tr("URL:"), this), 0, 0);
    fields->addWidget(m_urlToGet, 0, 1);
    fields->addWidget(m_get, 0, 2);
    fields->addWidget(m_first, 0, 3);
    fields->addWidget(new QLabel(tr("Username:"), this), 1, 0);
    fields->addWidget(m_username, 1, 1);
    fields->addWidget(new QLabel(tr("Password:"), this), 2, 0);
    fields->addWidget(m_password, 2, 1);
    fields->addWidget(m_mask, 2, 2, 1, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_drill, m_selectAll, m_abort, m_ok, m_cancel, help})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint(u"1."_s,
                           tr("Please enter a URL to spider and a username and password for that page (if required). "
                              "A list of all links on that page will be displayed in the window below."),
                           this));
    layout->addLayout(fields);
    layout->addWidget(hint(u"2."_s,
                           tr("Once the page has been successfully spidered, a list (if any) of links will be "
                              "displayed below. Select the ones you would like to add to the current URL List."),
                           this));
    layout->addWidget(m_linkList, 1);
    layout->addWidget(hint(u"3."_s,
                           tr("Finally, click 'OK' to commit these URL(s) to the current URL List. The description "
                              "field for each of these URL(s) will be left blank until individually edited."),
                           this));
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    connect(m_get, &QPushButton::clicked, this, &LinkWizard::fetchTypedUrl);
    connect(m_first, &QPushButton::clicked, this, &LinkWizard::fetchFirstUrl);
    connect(m_drill, &QPushButton::clicked, this, &LinkWizard::drillDown);
    connect(m_selectAll, &QPushButton::clicked, this, &LinkWizard::selectAllLinks);
    connect(m_abort, &QPushButton::clicked, this, &LinkWizard::abortFetch);
    connect(m_ok, &QPushButton::clicked, this, &LinkWizard::addLinksToList);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, &LinkWizard::showHelp);

    // What showing does: nothing remembered, empty fields, the password masked.
    m_mask->setChecked(true);
    // Set directly as well as through the box, because setChecked emits toggled only when the
    // state actually changes.
    m_password->setEchoMode(QLineEdit::Password);
    m_urlToGet->setFocus();
}

LinkWizard::~LinkWizard()
{
    // A wizard closed in the middle of a fetch must not leave the fetch running.
    if (m_fetch.isRunning())
        m_fetch.abort();
}

void LinkWizard::setBusy(bool busy)
{
    // Drill Down and Help are not in this set, so setBusy never disables them.
    for (QPushButton *b : {m_get, m_first, m_selectAll, m_ok, m_cancel})
        b->setEnabled(!busy);
    m_abort->setEnabled(busy);
}

void LinkWizard::fetchTypedUrl()
{
    // Trimmed before the empty check, so a field holding only blanks counts as empty.
    const QString typed = m_urlToGet->text().trimmed();
    if (typed.isEmpty()) {
        gui::Prompt::error(this, tr("You must first enter a URL in the URL field."));
        return;
    }
    QString url = linkWizardAddress(typed);
    // Old rows are cleared before the fetch, so a failed fetch leaves the list empty.
    m_linkList->clear();
    QStringList links;
    {
        gui::WaitCursor wait;
        setBusy(true);
        m_fetch.setSettings(m_settings);
        // Connected only for this call. Each fetch makes a new connection, and without the
        // disconnect below they would pile up, showing each byte count once per earlier fetch.
        const QMetaObject::Connection progress =
            connect(&m_fetch, &PageFetch::bytesReceived, this,
                    [this](qint64 bytes) { m_status->showMessage(bytesReceivedText(bytes)); });
        QString error;
        QStringList lines;
        // On failure, error holds the text shown to the user; on success, lines and the final
        // address go to PageParsing, which fills links.
        const bool ok = m_fetch.startTransfer(m_username->text(), m_password->text(), url, error, lines);
        disconnect(progress);
        if (ok)
            PageParsing(lines, links, false, url);
        else
            gui::Prompt::information(this, tr("Transfer was not completed. ") + error);
        // The message is cleared and the busy state ends whether or not the transfer worked; the
        // wait cursor ends with this block, before the rows are built.
        m_status->clearMessage();
        setBusy(false);
    }
    for (const QString &link : std::as_const(links)) {
        auto *row = new QListWidgetItem(link, m_linkList);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Each link starts unticked; OK adds only ticked rows.
        row->setCheckState(Qt::Unchecked);
    }
    if (m_firstUrl.isEmpty())
        m_firstUrl = m_urlToGet->text();
}

void LinkWizard::fetchFirstUrl()
{
    if (m_firstUrl.isEmpty()) {
        gui::Prompt::information(
            this, tr("No previous URL is stored in memory. Please enter a URL and click the GET button."));
        return;
    }
    m_urlToGet->setText(m_firstUrl);
    fetchTypedUrl();
}

void LinkWizard::drillDown()
{
    const QListWidgetItem *row = m_linkList->currentItem();
    // A current row alone is not enough: a row can stay current after it has been deselected.
    if (!row || !row->isSelected()) {
        gui::Prompt::error(this, tr("You must first select a URL to drill down."));
        m_get->setEnabled(true);
        m_first->setEnabled(true);
        m_abort->setEnabled(false);
        return;
    }
    // The text is copied before clear, which deletes the row it came from.
    const QString link = row->text();
    m_linkList->clear();
    m_urlToGet->setText(link);
    fetchTypedUrl();
}

void LinkWizard::selectAllLinks()
{
    if (m_linkList->count() == 0) {
        gui::Prompt::error(this, tr("There are no items to select."));
        return;
    }
    // Ticks every row without changing the selection.
    for (int i = 0; i < m_linkList->count(); ++i)
        m_linkList->item(i)->setCheckState(Qt::Checked);
}

void LinkWizard::abortFetch()
{
    // Disabled at once, before the abort call; setBusy(false) also turns it off when the fetch
    // returns.
    m_abort->setEnabled(false);
    m_fetch.abort();
}

void LinkWizard::addLinksToList()
{
    if (m_linkList->count() == 0) {
        gui::Prompt::error(this, tr("No URLs have been selected to save."));
        return;
    }
    // Rows are added in list order, and unticked rows are skipped.
    for (int i = 0; i < m_linkList->count(); ++i) {
        const QListWidgetItem *row = m_linkList->item(i);
        if (row->checkState() != Qt::Checked)
            continue;
        const QString url = row->text();
        // For a duplicate, Yes skips only that URL and goes on. No returns at once, leaving the
        // URLs appended so far in the editor, the wizard open, and the modified flag unset.
        if (m_editor.urlExists(url)) {
            const auto answer = gui::Prompt::confirm(this,
                                                     tr("URL \"%1\" which you are attempting to add already "
                                                        "exists in the current URL List. Ignore and continue?")
                                                         .arg(url),
                                                     gui::Prompt::Buttons::YesNo);
            if (answer == gui::Prompt::Answer::Yes)
                continue;
            return;
        }
        // The description is set to "No Description"; the other fields come from newEntry and the
        // settings.
        m_editor.appendEntry(newEntry(m_settings, url, u"No Description"_s));
    }
    // Also reached when rows exist but none is ticked: nothing is appended, yet the editor is
    // marked modified and the wizard closes.
    m_editor.setModified(true);
    accept();
}

void LinkWizard::showHelp()
{
    auto *window = new gui::HelpWindow(this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Each click opens a new help window, which deletes itself when closed.
    window->showTopic(1041);
}

} // namespace pw::client
