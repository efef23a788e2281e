/*
 * Base dialog for wizards whose pages sit in one QStackedWidget. Subclasses add pages with addPage
 * and build each page's buttons with pageButtons. Each page's Back button steps the stack back,
 * Cancel rejects, and Help calls the overridable showHelp.
 */
#include "stackedwizard.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

StackedWizard::StackedWizard(QWidget *parent, const QString &objectName, const QString &title, QSize size)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    resize(size);
    m_pages = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
}

int StackedWizard::page() const
{
    // Pages are counted from 1 here, while the stack counts from 0.
    return m_pages->currentIndex() + 1;
}

void StackedWizard::back()
{
    // On the first page, Back leaves the stack where it is.
    m_pages->setCurrentIndex(qMax(0, m_pages->currentIndex() - 1));
}

void StackedWizard::addPage(QWidget *page)
{
    m_pages->addWidget(page);
}

QPushButton *StackedWizard::button(const QString &caption, const QString &name, QWidget *parent, bool isDefault)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(isDefault);
    // One flag drives both the default and the auto-default state.
    b->setDefault(isDefault);
    return b;
}

StackedWizard::PageButtons StackedWizard::pageButtons(int pageNumber, QWidget *parent)
{
    const QString number = QString::number(pageNumber);
    PageButtons buttons;
    // Page 1 gets no Back button; on page 3 the object names are "back3btn", "cancel3btn" and
    // "help3btn".
    if (pageNumber > 1) {
        buttons.back = button(tr("Back"), u"back"_s + number + u"btn"_s, parent);
        connect(buttons.back, &QPushButton::clicked, this, &StackedWizard::back);
    }
    buttons.cancel = button(tr("Cancel"), u"cancel"_s + number + u"btn"_s, parent);
    buttons.help = button(tr("Help"), u"help"_s + number + u"btn"_s, parent);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons.help, &QPushButton::clicked, this, &StackedWizard::showHelp);
    return buttons;
}

QLabel *StackedWizard::note(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace pw::client
