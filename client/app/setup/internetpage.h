/*
 * Declares the Internet page widget: its load/store pair with `Settings`, and the widgets that
 * hold each value between those two calls.
 */
#pragma once

#include "store/settings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace pw::client {

// The Setup dialog's "Internet " page: the proxy, the user agent and the HTTP limits.
class InternetPage final : public QWidget
{
    Q_OBJECT

public:
    explicit InternetPage(QWidget *parent = nullptr);

    void load(const Settings &s);
    void store(Settings &s) const;

private:
    // Makes the proxy fields enabled only while the proxy checkbox is checked.
    void applyCouplings();

    QCheckBox *m_useProxy = nullptr;
    QLineEdit *m_proxyServer = nullptr;
    QLineEdit *m_proxyPort = nullptr;
    QLineEdit *m_proxyUser = nullptr;
    QLineEdit *m_proxyPassword = nullptr;
    // The container of the four proxy rows, so they can be enabled as one.
    QWidget *m_proxyFields = nullptr;
    QLineEdit *m_userAgent = nullptr;
    QComboBox *m_agents = nullptr;
    QLineEdit *m_timeLimit = nullptr;
    QLineEdit *m_slowTimeout = nullptr;
    QLineEdit *m_byteThreshold = nullptr;
    QLineEdit *m_sizeProtection = nullptr;
    QSpinBox *m_hostLimitBox = nullptr;
};

} // namespace pw::client
