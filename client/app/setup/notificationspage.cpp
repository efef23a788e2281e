/*
 * Builds the Notifications page: the desktop-notice checkbox, the list of Apprise URLs and a test
 * button. The URLs are shown one per line but stored separated by spaces, and
 * `net::splitNotificationUrls` splits them both when loading and before each use. `sendTest`
 * starts a send through the owned `AppriseSender`. Its `answered` signal adds one line per URL to
 * the answer label, and its `idle` signal re-enables the button.
 */
#include "notificationspage.h"

#include "net/apprisesender.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// Where Apprise lists its services and how each writes its URL.
constexpr char kServicesPage[] = "https://github.com/caronc/apprise/wiki";

} // namespace

NotificationsPage::NotificationsPage(QWidget *parent)
    : QWidget(parent)
    , m_sender(new net::AppriseSender(this))
{
    setObjectName(u"notificationspage"_s);
    auto *layout = new QVBoxLayout(this);

    m_notifications = new QCheckBox(tr("Show a desktop notification when new or changed pages arrive"), this);
    m_notifications->setObjectName(u"notifications"_s);
    layout->addWidget(m_notifications);
    layout->addSpacing(8);

    auto *urlsLabel = new QLabel(tr("Also send the news, and the pages that begin failing, to these services "
                                    "(Apprise URLs, one per line):"),
                                 this);
    urlsLabel->setWordWrap(true);
    m_urls = new QPlainTextEdit(this);
    m_urls->setObjectName(u"notificationurls"_s);
    m_urls->setAccessibleName(tr("Notification URLs"));
    m_urls->setPlaceholderText(tr("for example ntfys://mytopic or tgram://bottoken/chatid"));
    m_urls->setToolTip(tr("Each line is one service as Apprise writes it: Telegram, Matrix, Signal, ntfy, Gotify, "
                          "Discord, Slack, e-mail, web hooks and many more. Empty: nothing is sent."));
    m_urls->setTabChangesFocus(true);
    m_urls->setLineWrapMode(QPlainTextEdit::NoWrap);
    urlsLabel->setBuddy(m_urls);
    layout->addWidget(urlsLabel);
    layout->addWidget(m_urls, 1);

    auto *services = new QLabel(u"<a href=\"%1\">%2</a>"_s.arg(QLatin1StringView(kServicesPage),
                                                               tr("The services and how to write their URLs")),
                                this);
    services->setObjectName(u"apprisewiki"_s);
    services->setOpenExternalLinks(true);
    services->setToolTip(QString::fromLatin1(kServicesPage));
    layout->addWidget(services);

    auto *testRow = new QHBoxLayout;
    m_test = new QPushButton(tr("Send a test notification"), this);
    m_test->setObjectName(u"testnotification"_s);
    m_test->setAutoDefault(false);
    m_test->setToolTip(tr("Send a short message to every URL above, saved or not, and show what Apprise answered"));
    testRow->addWidget(m_test);
    testRow->addStretch();
    layout->addLayout(testRow);
    m_answer = new QLabel(this);
    m_answer->setObjectName(u"notificationanswer"_s);
    m_answer->setWordWrap(true);
    m_answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text keeps the masked URLs and Apprise's messages from being read as markup.
    m_answer->setTextFormat(Qt::PlainText);
    layout->addWidget(m_answer);

    connect(m_test, &QPushButton::clicked, this, &NotificationsPage::sendTest);
    connect(m_sender, &net::AppriseSender::answered, this, &NotificationsPage::showAnswer);
    connect(m_sender, &net::AppriseSender::idle, this, [this] { m_test->setEnabled(true); });
}

NotificationsPage::~NotificationsPage() = default;

void NotificationsPage::load(const Settings &s)
{
    m_notifications->setChecked(s.notifications);
    m_urls->setPlainText(net::splitNotificationUrls(s.notificationUrls).join(u'\n'));
    m_answer->clear();
}

void NotificationsPage::store(Settings &s) const
{
    s.notifications = m_notifications->isChecked();
    s.notificationUrls = net::splitNotificationUrls(m_urls->toPlainText()).join(u' ');
}

void NotificationsPage::sendTest()
{
    const QStringList urls = net::splitNotificationUrls(m_urls->toPlainText());
    // Answers from an earlier test are dropped before each new attempt, even when this one stops
    // early.
    m_answers.clear();
    if (urls.isEmpty()) {
        m_answer->setText(tr("Enter at least one notification URL to send a test to."));
        return;
    }
    // While a test is still running, further clicks do nothing, so answers from two tests never
    // mix.
    if (m_sender->running() > 0)
        return;
    if (!m_sender->send(tr("Pagewarden test notification"),
                        tr("This is a test from Pagewarden: its news will reach you here."), urls)) {
        m_answer->setText(tr("The apprise program was not found. Install the apprise package to send "
                             "notifications."));
        return;
    }
    // A start that failed at once has answered already.
    if (m_sender->running() == 0)
        return;
    m_test->setEnabled(false);
    m_answer->setText(urls.size() == 1 ? tr("Sending...") : tr("Sending to %1 services...").arg(urls.size()));
}

void NotificationsPage::showAnswer(const net::AppriseAnswer &answer)
{
    QString line = answer.maskedUrl + (answer.sent ? tr(": sent") : tr(": not sent"));
    if (!answer.message.isEmpty())
        line += answer.sent ? QString(u" ("_s + answer.message + u')') : QString(u": "_s + answer.message);
    m_answers.append(line);
    m_answer->setText(m_answers.join(u'\n'));
}

} // namespace pw::client
