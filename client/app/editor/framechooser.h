#pragma once

#include <QDialog>

class QListWidget;

namespace pw::client {

// Offers the frames of a framed page so that one of them is watched
// instead. Shown without waiting; freed when it closes.
class FrameChooser final : public QDialog
{
    Q_OBJECT

public:
    FrameChooser(const QStringList &frameUrls, QWidget *parent = nullptr);

    void chooseSelected();
    QListWidget *list() const { return m_list; }

Q_SIGNALS:
    void chosen(const QString &url);

private:
    QListWidget *m_list;
};

} // namespace pw::client
