/*
 * Builds the Internet page and copies the proxy, user-agent and HTTP limit values between its
 * widgets and `Settings`. The text fields are stored exactly as typed, with no checks here. The
 * agent combo box only serves as a shortcut for filling in the user-agent field. `applyCouplings`
 * turns the proxy fields on or off to match the checkbox, both after `load` and on each user
 * click.
 */
#include "internetpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// Lays out one labelled row: the caption in column 0, the edit in column 1 and an optional unit
// label in column 2.
QLineEdit *addField(QGridLayout *grid, QWidget *parent, int row, const QString &label, const QString &name,
                    const QString &unit = {})
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto *caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, parent), row, 2);
    return edit;
}

} // namespace

InternetPage::InternetPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"internetpage"_s);
    auto *layout = new QVBoxLayout(this);

    auto *proxy = new QGroupBox(tr("Proxy"), this);
    auto *proxyLayout = new QVBoxLayout(proxy);
    m_useProxy = new QCheckBox(tr("Use Proxy Server"), proxy);
    m_useProxy->setObjectName(u"useproxy"_s);
    proxyLayout->addWidget(m_useProxy);
    m_proxyFields = new QWidget(proxy);
    auto *proxyGrid = new QGridLayout(m_proxyFields);
    proxyGrid->setContentsMargins(0, 0, 0, 0);
    m_proxyServer = addField(proxyGrid, m_proxyFields, 0, tr("Proxy Server:"), u"proxyserver"_s);
    m_proxyPort = addField(proxyGrid, m_proxyFields, 1, tr("Proxy Port:"), u"proxyport"_s);
    m_proxyUser = addField(proxyGrid, m_proxyFields, 2, tr("Proxy User:"), u"proxyuser"_s);
    m_proxyPassword = addField(proxyGrid, m_proxyFields, 3, tr("Proxy Password:"), u"proxypass"_s);
    m_proxyPassword->setEchoMode(QLineEdit::Password);
    proxyLayout->addWidget(m_proxyFields);
    layout->addWidget(proxy);

    auto *http = new QGroupBox(tr("HTTP"), this);
    auto *grid = new QGridLayout(http);
    m_userAgent = addField(grid, http, 0, tr("User Agent:"), u"useragent"_s);
    m_agents = new QComboBox(http);
    m_agents->setObjectName(u"agentlist"_s);
    m_agents->setPlaceholderText(tr("Select An Agent"));
    m_agents->addItems(
        {u"Pagewarden 1.0"_s, u"Mozilla/4.51 [en] (Win95; I)"_s, u"Mozilla/4.0 (compatible; MSIE 4.0; Windows 95)"_s});
    // Index -1 shows the placeholder. Picking the same agent twice still fires `activated`, so the
    // user-agent text can be reset after editing.
    m_agents->setCurrentIndex(-1);
    grid->addWidget(m_agents, 1, 1);
    m_timeLimit = addField(grid, http, 2, tr("HTTP Timeout:"), u"timelimit"_s, tr("seconds"));
    m_slowTimeout = addField(grid, http, 3, tr("Slow Timeout:"), u"slowtimeout"_s, tr("seconds"));
    m_byteThreshold = addField(grid, http, 4, tr("Byte Threshold:"), u"bytethresh"_s, tr("bytes"));
    m_sizeProtection = addField(grid, http, 5, tr("Size Protection:"), u"sizeprot"_s, tr("percent"));
    // Politeness: how many of the retrieval slots may fetch from one site at a time.
    m_hostLimitBox = new QSpinBox(http);
    m_hostLimitBox->setObjectName(u"hostlimit"_s);
    m_hostLimitBox->setRange(1, 10);
    auto *hostCaption = new QLabel(tr("Transfers Per Host:"), http);
    hostCaption->setBuddy(m_hostLimitBox);
    grid->addWidget(hostCaption, 6, 0);
    grid->addWidget(m_hostLimitBox, 6, 1);
    grid->addWidget(new QLabel(tr("at a time"), http), 6, 2);
    grid->setColumnStretch(1, 1);
    layout->addWidget(http);
    layout->addStretch();

    // `clicked` comes only from the user, which is why `load` calls `applyCouplings` itself after
    // `setChecked`.
    connect(m_useProxy, &QCheckBox::clicked, this, &InternetPage::applyCouplings);
    connect(m_agents, &QComboBox::activated, this,
            [this](int index) { m_userAgent->setText(m_agents->itemText(index)); });
}

void InternetPage::load(const Settings &s)
{
    m_useProxy->setChecked(s.useProxy);
    m_proxyServer->setText(s.proxyServer);
    m_proxyPort->setText(s.proxyPort);
    m_proxyUser->setText(s.proxyUser);
    m_proxyPassword->setText(s.proxyPassword);
    m_userAgent->setText(s.userAgent);
    m_agents->setCurrentIndex(-1);
    m_timeLimit->setText(s.timeLimit);
    m_slowTimeout->setText(s.slowTimeout);
    m_byteThreshold->setText(s.byteThreshold);
    m_sizeProtection->setText(s.sizeProtection);
    // The spin box clamps to 1..10. A stored 0 shows as 1 and a stored 25 as 10, and `store` saves
    // the clamped value.
    m_hostLimitBox->setValue(s.hostLimit);
    applyCouplings();
}

void InternetPage::store(Settings &s) const
{
    s.useProxy = m_useProxy->isChecked();
    s.proxyServer = m_proxyServer->text();
    s.proxyPort = m_proxyPort->text();
    s.proxyUser = m_proxyUser->text();
    s.proxyPassword = m_proxyPassword->text();
    s.userAgent = m_userAgent->text();
    s.timeLimit = m_timeLimit->text();
    s.slowTimeout = m_slowTimeout->text();
    s.byteThreshold = m_byteThreshold->text();
    s.sizeProtection = m_sizeProtection->text();
    s.hostLimit = m_hostLimitBox->value();
}

void InternetPage::applyCouplings()
{
    // Disabling the container turns off all four proxy edits and their captions together.
    m_proxyFields->setEnabled(m_useProxy->isChecked());
}

} // namespace pw::client
