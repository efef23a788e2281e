/*
 * Builds the Internet settings page: a proxy group whose fields are enabled only while Use Proxy
 * Server is ticked, and an HTTP group of text fields, a fixed list of user agents and a
 * transfers-per-host spin box. load copies Settings into the widgets and store copies them back;
 * the text fields pass through as text, and only the host limit is a number.
 */
#include "setupinternet.h"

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

// Adds a caption, a line edit and, when unit is not empty, a unit label to one grid row in columns
// 0, 1 and 2; the caption is the edit's buddy, so its mnemonic focuses the edit. Returns the edit,
// owned by parent.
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

    auto *proxy = new QGroupBox(u"Proxy"_s, this);
    auto *proxyLayout = new QVBoxLayout(proxy);
    m_useproxy = new QCheckBox(u"Use Proxy Server"_s, proxy);
    m_useproxy->setObjectName(u"useproxy"_s);
    proxyLayout->addWidget(m_useproxy);
    // The four proxy fields share one container so applyCouplings can switch all of them with one
    // call.
    m_proxyFields = new QWidget(proxy);
    auto *proxyGrid = new QGridLayout(m_proxyFields);
    proxyGrid->setContentsMargins(0, 0, 0, 0);
    m_proxyserver = addField(proxyGrid, m_proxyFields, 0, u"Proxy Server:"_s, u"proxyserver"_s);
    m_proxyport = addField(proxyGrid, m_proxyFields, 1, u"Proxy Port:"_s, u"proxyport"_s);
    m_proxyuser = addField(proxyGrid, m_proxyFields, 2, u"Proxy User:"_s, u"proxyuser"_s);
    m_proxypass = addField(proxyGrid, m_proxyFields, 3, u"Proxy Password:"_s, u"proxypass"_s);
    // The proxy password is shown masked.
    m_proxypass->setEchoMode(QLineEdit::Password);
    proxyLayout->addWidget(m_proxyFields);
    layout->addWidget(proxy);

    auto *http = new QGroupBox(u"HTTP"_s, this);
    auto *grid = new QGridLayout(http);
    m_useragent = addField(grid, http, 0, u"User Agent:"_s, u"useragent"_s);
    // The combo box only feeds the User Agent field; its own choice is never stored.
    m_agents = new QComboBox(http);
    m_agents->setObjectName(u"agentlist"_s);
    m_agents->setPlaceholderText(u"Select An Agent"_s);
    m_agents->addItems(
        {u"Pagewarden 1.0"_s, u"Mozilla/4.51 [en] (Win95; I)"_s, u"Mozilla/4.0 (compatible; MSIE 4.0; Windows 95)"_s});
    // Index -1 leaves the placeholder showing instead of the first agent.
    m_agents->setCurrentIndex(-1);
    grid->addWidget(m_agents, 1, 1);
    m_httptimeout = addField(grid, http, 2, u"HTTP Timeout:"_s, u"httptimeout"_s, u"seconds"_s);
    m_slowtimeout = addField(grid, http, 3, u"Slow Timeout:"_s, u"slowtimeout"_s, u"seconds"_s);
    m_bytethresh = addField(grid, http, 4, u"Byte Threshold:"_s, u"bytethresh"_s, u"bytes"_s);
    m_sizeprot = addField(grid, http, 5, u"Size Protection:"_s, u"sizeprot"_s, u"percent"_s);
    // Politeness: how many of the retrieval slots may fetch from one site at a time.
    m_hostlimit = new QSpinBox(http);
    m_hostlimit->setObjectName(u"hostlimit"_s);
    // Values outside 1 to 10, loaded ones included, are clamped by the spin box.
    m_hostlimit->setRange(1, 10);
    auto *hostCaption = new QLabel(u"Transfers Per Host:"_s, http);
    hostCaption->setBuddy(m_hostlimit);
    grid->addWidget(hostCaption, 6, 0);
    grid->addWidget(m_hostlimit, 6, 1);
    grid->addWidget(new QLabel(u"at a time"_s, http), 6, 2);
    // The edit column takes the spare width.
    grid->setColumnStretch(1, 1);
    layout->addWidget(http);
    layout->addStretch();

    connect(m_useproxy, &QCheckBox::clicked, this, &InternetPage::applyCouplings);
    // activated fires only on a user's choice, so load resetting the index does not overwrite the
    // loaded user agent.
    connect(m_agents, &QComboBox::activated, this,
            [this](int index) { m_useragent->setText(m_agents->itemText(index)); });
}

void InternetPage::load(const Settings &s)
{
    m_useproxy->setChecked(s.useproxy);
    m_proxyserver->setText(s.proxyserver);
    m_proxyport->setText(s.proxyport);
    m_proxyuser->setText(s.proxyuser);
    m_proxypass->setText(s.proxypass);
    m_useragent->setText(s.useragent);
    // The combo goes back to its placeholder, as it does not reflect the loaded agent.
    m_agents->setCurrentIndex(-1);
    m_httptimeout->setText(s.httptimeout);
    m_slowtimeout->setText(s.slowtimeout);
    m_bytethresh->setText(s.bytethresh);
    m_sizeprot->setText(s.sizeprot);
    m_hostlimit->setValue(s.hostlimit);
    // setChecked emits no clicked signal, so the proxy fields are enabled or disabled here by
    // hand.
    applyCouplings();
}

void InternetPage::store(Settings &s) const
{
    s.useproxy = m_useproxy->isChecked();
    s.proxyserver = m_proxyserver->text();
    s.proxyport = m_proxyport->text();
    s.proxyuser = m_proxyuser->text();
    s.proxypass = m_proxypass->text();
    s.useragent = m_useragent->text();
    s.httptimeout = m_httptimeout->text();
    s.slowtimeout = m_slowtimeout->text();
    s.bytethresh = m_bytethresh->text();
    s.sizeprot = m_sizeprot->text();
    // The text fields are stored as typed, with no check here.
    s.hostlimit = m_hostlimit->value();
}

void InternetPage::applyCouplings()
{
    m_proxyFields->setEnabled(m_useproxy->isChecked());
}

} // namespace pw::client
