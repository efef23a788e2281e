#pragma once

#include "store/settings.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pw::net {
class AppriseSender;
struct AppriseAnswer;
} // namespace pw::net

namespace pw::client {

// The Setup dialog's "Notifications" page: the desktop notice after a run with news, and
// the Apprise URLs that hear the same news and of pages that begin failing, with a test
// message that shows what Apprise answered.
class NotificationsPage final : public QWidget
{
    Q_OBJECT

public:
    explicit NotificationsPage(QWidget *parent = nullptr);
    ~NotificationsPage() override;

    void load(const Settings &s);
    void store(Settings &s) const;

    // Sends a test message to the URLs in the field (saved or not) and shows the answers.
    void sendTest();
    net::AppriseSender &sender() { return *m_sender; }

private:
    void showAnswer(const net::AppriseAnswer &answer);

    QCheckBox *m_notifications = nullptr;
    QPlainTextEdit *m_urls = nullptr;
    QPushButton *m_test = nullptr;
    QLabel *m_answer = nullptr;
    QStringList m_answers;
    net::AppriseSender *m_sender = nullptr;
};

} // namespace pw::client
