/*
 * Builds the About dialog: the application icon, the program name in a larger bold font, the
 * version line, the notices text, a flat button styled as a link to the home page, and a Close
 * button. The constructor creates every widget and nests them in layouts; after that, the only
 * actions are the link click and Close. The dialog deletes itself when closed and blocks its
 * parent window while open. It is used for one showing only.
 */
#include "aboutdialog.h"

#include "client/app/main/clientapp.h"

#include "client/core/clientmessages.h"
#include "gui/prompt.h"
#include "gui/urlopener.h"
#include "gui/version.h"
#include "gui/waitcursor.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"aboutdialog"_s);
    setWindowTitle(tr("About"));
    // Because the dialog is deleted on close, the caller must not use its pointer after the dialog
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);

    auto *picture = new QLabel(this);
    picture->setPixmap(applicationIcon().pixmap(64, 64));
    auto *name = new QLabel(tr("Pagewarden"), this);
    QFont big = name->font();
    // Six points above the label's default size, so a 9-point font becomes 15.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    auto *version = new QLabel(tr("Version ") + gui::shortVersionText(), this);
    version->setObjectName(u"version"_s);
    auto *notices = new QLabel(tr("Watches web pages for you and keeps what changed in your WebBoxes.\n"
                                  "Copyright \u00A9 Norvane Software. All rights reserved.\n"
                                  "Pagewarden uses the Qt toolkit (LGPL 3) and libcurl."),
                               this);
    notices->setObjectName(u"notices"_s);
    auto *visit = new QLabel(tr("Visit Norvane Software:"), this);
    // The button shows the same home-page constant that openHomePage opens, so the text always
    // matches the target.
    auto *link = new QPushButton(QString::fromUtf8(text::kHomePage), this);
    link->setObjectName(u"homelink"_s);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(u"QPushButton { color: #1a4fb3; text-decoration: underline; border: none; }"_s);
    // Without this, the focused link button could take Enter; Enter should stay with Close, which
    // is the default button.
    link->setAutoDefault(false);
    connect(link, &QPushButton::clicked, this, &AboutDialog::openHomePage);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(u"closebtn"_s);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(version);
    text->addSpacing(8);
    text->addWidget(notices);
    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto *visitRow = new QHBoxLayout;
    visitRow->addWidget(visit);
    visitRow->addWidget(link);
    visitRow->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(visitRow);
    layout->addLayout(bottom);
    // The dialog takes its layout's size hint and cannot be resized, in line with the fixed-size
    // window hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutDialog::openHomePage()
{
    gui::WaitCursor wait;
    // If the browser cannot be launched, the user gets an error prompt rather than a silent
    // failure.
    if (!gui::UrlOpener::open(QUrl(QString::fromUtf8(text::kHomePage))))
        gui::Prompt::error(this, qs(text::kBrowserError));
}

} // namespace pw::client
