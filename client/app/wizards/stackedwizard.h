#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace pw::client {

// A window-modal dialog of pages shown one at a time, each page with its own buttons;
// the import wizards of the URL List editor are built on it.
class StackedWizard : public QDialog
{
    Q_OBJECT

public:
    // The page shown, counted from 1.
    int page() const;
    // The page before the one shown; stays on the first.
    virtual void back();

protected:
    StackedWizard(QWidget *parent, const QString &objectName, const QString &title, QSize size);

    void addPage(QWidget *page);
    QStackedWidget *pages() const { return m_pages; }

    static QPushButton *button(const QString &caption, const QString &name, QWidget *parent, bool isDefault = false);

    // The buttons every page has: Back (none on the first page), Cancel and Help, named
    // "back<N>btn", "cancel<N>btn" and "help<N>btn" after page N, and wired to back(),
    // reject() and showHelp().
    struct PageButtons
    {
        QPushButton *back = nullptr;
        QPushButton *cancel = nullptr;
        QPushButton *help = nullptr;
    };
    PageButtons pageButtons(int pageNumber, QWidget *parent);
    virtual void showHelp() = 0;
    // A wrapped text line under a page's content.
    static QLabel *note(const QString &text, QWidget *parent);

private:
    QStackedWidget *m_pages = nullptr;
};

} // namespace pw::client
