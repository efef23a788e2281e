/*
 * Builds the Printing page: the date and name flags, three font rows (title, subtitle, body) and a
 * button for the page setup. Each row's setting text lives in a hidden label in `m_details`, which
 * is what `load` and `store` read and write. All rows share one `FontChooser`, and `m_choosing`
 * records which row it was opened for. The page setup runs on its own printer, built from
 * `PrintSetup`, and writes the page layout back only on OK.
 */
#include "printingpage.h"

#include "client/app/reports/printsetup.h"
#include "client/app/setup/fontchooser.h"

#include "gui/printing.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

struct FontRow
{
    // Caption and sample are marked with `QT_TRANSLATE_NOOP` and translated by `tr` where they are
    // used. The three `char16_t` names become object names.
    const char *caption; // translated where shown
    const char16_t *detailsName;
    const char16_t *sampleName;
    const char16_t *buttonName;
    const char *sample;
};

// The row order must match the `FontRole` values, because the constructor casts the loop index to
// a role and `load`/`store` index `m_details` by role.
constexpr FontRow kRows[3] = {
    {QT_TRANSLATE_NOOP("pw::client::PrintingPage", "Title Font/Size:"), u"titledetails", u"titlesample",
     u"titlefontbtn",
     QT_TRANSLATE_NOOP("pw::client::PrintingPage", "This is what your title will look like at 8pt font. ")},
    {QT_TRANSLATE_NOOP("pw::client::PrintingPage", "Subtitles Font/Size:"), u"subtitledetails", u"subtitlesample",
     u"subtitlefontbtn",
     QT_TRANSLATE_NOOP("pw::client::PrintingPage", "This is what your subtitle will look like at 8pt font. ")},
    {QT_TRANSLATE_NOOP("pw::client::PrintingPage", "Main Body Font/Size:"), u"bodydetails", u"bodysample",
     u"bodyfontbtn",
     QT_TRANSLATE_NOOP("pw::client::PrintingPage", "This is what your body text will look like at 8pt font. ")},
};

} // namespace

PrintingPage::PrintingPage(PrintSetup &printSetup, QWidget *parent)
    : QWidget(parent)
    , m_printSetup(printSetup)
{
    setObjectName(u"printingpage"_s);
    auto *layout = new QVBoxLayout(this);
    auto *flags = new QHBoxLayout;
    m_printDate = new QCheckBox(tr("Display Date"), this);
    m_printDate->setObjectName(u"dispdate"_s);
    m_printListName = new QCheckBox(tr("Display Name of WebBox"), this);
    m_printListName->setObjectName(u"dispname"_s);
    flags->addWidget(m_printDate);
    flags->addWidget(m_printListName);
    flags->addStretch();
    layout->addLayout(flags);

    auto *fonts = new QGroupBox(tr("Fonts"), this);
    auto *grid = new QGridLayout(fonts);
    // Each font row takes two grid rows: the caption and its "Set..." button, then the sample
    // spanning both columns.
    for (int i = 0; i < 3; ++i) {
        const FontRow &row = kRows[i];
        m_details[i] = new QLabel(fonts);
        m_details[i]->setObjectName(QString::fromUtf16(row.detailsName));
        // The hidden label holds the setting text itself. It is never shown, only read by `store`,
        // the chooser and the preview.
        m_details[i]->hide();
        m_samples[i] = new QLabel(tr(row.sample), fonts);
        m_samples[i]->setObjectName(QString::fromUtf16(row.sampleName));
        m_samples[i]->setFrameShape(QFrame::StyledPanel);
        m_samples[i]->setMinimumHeight(24);
        auto *set = new QPushButton(tr("Set..."), fonts);
        set->setObjectName(QString::fromUtf16(row.buttonName));
        set->setAutoDefault(false);
        const auto role = static_cast<FontRole>(i);
        connect(set, &QPushButton::clicked, this, [this, role] { chooseFont(role); });
        auto *caption = new QLabel(tr(row.caption), fonts);
        caption->setBuddy(set);
        grid->addWidget(caption, i * 2, 0);
        grid->addWidget(set, i * 2, 1, Qt::AlignRight);
        grid->addWidget(m_samples[i], i * 2 + 1, 0, 1, 2);
    }
    grid->setColumnStretch(0, 1);
    layout->addWidget(fonts);

    auto *setupRow = new QHBoxLayout;
    auto *printSetupButton = new QPushButton(tr("Print Setup..."), this);
    printSetupButton->setObjectName(u"printsetupbtn"_s);
    printSetupButton->setAutoDefault(false);
    connect(printSetupButton, &QPushButton::clicked, this, &PrintingPage::printSetupDialog);
    setupRow->addWidget(printSetupButton);
    setupRow->addStretch();
    layout->addLayout(setupRow);
    layout->addStretch();

    m_chooser = new FontChooser(this);
    connect(m_chooser, &QDialog::accepted, this, &PrintingPage::fontChosen);
}

PrintingPage::~PrintingPage()
{
    // An open page set-up works on the printer: it goes first.
    delete m_setupDialog;
}

void PrintingPage::load(const Settings &s)
{
    m_printDate->setChecked(s.printDate);
    m_printListName->setChecked(s.printListName);
    m_details[Title]->setText(s.titleFont);
    m_details[SubTitle]->setText(s.subtitleFont);
    m_details[Body]->setText(s.bodyFont);
}

void PrintingPage::store(Settings &s) const
{
    s.printDate = m_printDate->isChecked();
    s.printListName = m_printListName->isChecked();
    s.titleFont = m_details[Title]->text();
    s.subtitleFont = m_details[SubTitle]->text();
    s.bodyFont = m_details[Body]->text();
}

void PrintingPage::previewFonts()
{
    for (int i = 0; i < 3; ++i) {
        ChosenFont chosen = parseFontSetting(m_details[i]->text());
        // The sample is forced to 8 pt to match its text, whatever size the setting stores.
        chosen.font.setPointSize(8);
        m_samples[i]->setFont(chosen.font);
        QPalette palette = m_samples[i]->palette();
        palette.setColor(QPalette::WindowText, chosen.colour);
        m_samples[i]->setPalette(palette);
    }
}

void PrintingPage::chooseFont(FontRole role)
{
    // The chooser is shared, so the role must be remembered until `accepted` reaches `fontChosen`.
    m_choosing = role;
    m_chooser->ask(m_details[role]->text());
}

void PrintingPage::fontChosen()
{
    m_details[m_choosing]->setText(m_chooser->chosenSetting());
    previewFonts();
}

void PrintingPage::printSetupDialog()
{
    // Any earlier dialog goes before `m_setupPrinter` is replaced below, because that dialog still
    // points at the old printer.
    delete m_setupDialog;
    m_setupPrinter = gui::Printing::printer();
    m_printSetup.applyTo(*m_setupPrinter);
    auto *dialog = new QPageSetupDialog(m_setupPrinter.get(), this);
    m_setupDialog = dialog;
    dialog->setObjectName(u"pagesetupdialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Only OK copies the edited page layout into `PrintSetup`. Cancel leaves it as it was.
    connect(dialog, &QDialog::accepted, this, [this] { m_printSetup.setLayout(m_setupPrinter->pageLayout()); });
    dialog->open();
}

} // namespace pw::client
