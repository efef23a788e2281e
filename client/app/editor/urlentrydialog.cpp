/*
 * Builds and runs the dialog that adds or edits one URL entry across three tabbed pages: the
 * address and login, how retrieval detects and marks changes, and which changes alert. fill()
 * loads an entry into the widgets, or the Settings defaults when given null, and the constructor
 * calls it once with null. Each toggle or edit re-runs updateCouplings(), which sets enabled
 * states from the current choices, and the check methods, which validate through
 * PageRules::validate() and show the first problem under its field. OK runs saveEntry(), which
 * repeats those checks, writes the fields into m_result on top of the extension lines fill() kept,
 * and only then accepts. While setFetching() holds m_fetching, OK, Cancel and the fetch buttons
 * are locked and reject() is refused.
 */
#include "urlentrydialog.h"

#include "gui/colourpicker.h"
#include "gui/helpwindow.h"
#include "gui/prompt.h"
#include "store/pagerules.h"
#include "store/passwordcipher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// A page of the dialog that scrolls when the screen is too short for it, and asks for all
// of its room when it is not.
class PageScroller final : public QScrollArea
{
public:
    PageScroller(QWidget *page, QWidget *parent)
        : QScrollArea(parent)
    {
        // The scroll area takes ownership of the page and, being resizable, stretches it to the
        // viewport's width.
        setWidget(page);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // With no sideways scrolling, wrapped text folds to the visible width instead of running
        // past it.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    // A plain scroll area hints a small size; passing on the page's own hint lets the tab widget
    // size the dialog for the whole page when the screen has room.
    QSize sizeHint() const override { return widget()->sizeHint(); }
    // The first page's text wraps, so the dialog's height is asked for a width; a tab
    // widget then hears only from pages that answer, and would be as short as that page.
    bool hasHeightForWidth() const override { return true; }
    // The width is ignored: the answer is always the page's full hinted height, so every tab asks
    // for its whole page.
    int heightForWidth(int) const override { return sizeHint().height(); }
    // The minimum height is capped at 200 pixels so the dialog may shrink on a short screen and
    // scroll: a page whose minimum is 640 high asks for 200, one of 150 keeps 150. The width stays
    // the page's own, since the page cannot scroll sideways.
    QSize minimumSizeHint() const override
    {
        return {widget()->minimumSizeHint().width(), std::min(widget()->minimumSizeHint().height(), 200)};
    }
};

// The colours a new entry starts with, and the fallbacks when an entry's stored colour text does
// not parse.
constexpr Rgb kYellow{0xFF, 0xFF, 0x00};
constexpr Rgb kRed{0xFF, 0x00, 0x00};

QString flagText(const QCheckBox *box)
{
    // Flags are stored as the words TRUE and FALSE rather than as numbers.
    return box->isChecked() ? u"TRUE"_s : u"FALSE"_s;
}

// A whole number of at least 0, as the numeric fields must hold.
bool isCount(const QString &text)
{
    bool ok = false;
    // toInt fails on empty text, letters, a fraction or a value beyond int, so " 30 " passes while
    // "", "1.5" and "-1" do not.
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= 0;
}

// A stored number as the field shows it: the number, or the setting when it is none.
QString numberOr(const QString &stored, const QString &setting)
{
    bool ok = false;
    const int value = stored.trimmed().toInt(&ok);
    // "45 " shows as "45", and empty text or "abc" shows the setting. A stored negative number is
    // shown as it is and later refused by saveEntry's count check.
    return ok ? QString::number(value) : setting;
}

QString cssColour(Rgb c)
{
    // QColor::name gives "#rrggbb" in lower case, kYellow becoming "#ffff00", the form the style
    // sheets in paintSamples take.
    return QColor(c.red, c.green, c.blue).name();
}

QLineEdit *lineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox *checkBox(const QString &caption, const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPlainTextEdit *patternField(const QString &name, int lines, QWidget *parent)
{
    auto *field = new QPlainTextEdit(parent);
    field->setObjectName(name);
    // Tab moves to the next control instead of typing a tab into a pattern, and lines never wrap,
    // so each pattern stays on one visible line.
    field->setTabChangesFocus(true);
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The height fits exactly the given number of text lines plus 12 pixels: with a line spacing
    // of 16 pixels and 2 lines the field is 16 × 2 + 12 = 44 pixels high.
    field->setFixedHeight(field->fontMetrics().lineSpacing() * lines + 12);
    return field;
}

QLabel *problemLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(u"QLabel { color: #B00000; }"_s);
    label->setWordWrap(true);
    // Starts hidden; the check methods set its text and show it only while the message is
    // non-empty.
    label->hide();
    return label;
}

// The number rule's choices as the dialog shows them, with what the record keeps.
struct NumberChoice
{
    // Marked with QT_TRANSLATE_NOOP under the dialog's context, so the text is translated only
    // where tr() puts it into the combo box.
    const char *caption; // shown translated
    QString rule;        // followed by the value for the comparisons
    // Whether a number follows the rule; "falls" and "rises" stand alone, and for them the value
    // field is disabled.
    bool withValue;
};
const QList<NumberChoice> &numberChoices()
{
    // Built once, on first call. The combo box lists the choices in this order, so an index into
    // m_alertNumberOp is an index into this list; "<" comes before "<=" and ">" before ">=", which
    // fillAlertRules has to step past.
    static const QList<NumberChoice> choices = {
        {QT_TRANSLATE_NOOP("pw::client::UrlEntryDialog", "below"), u"<"_s, true},
        {QT_TRANSLATE_NOOP("pw::client::UrlEntryDialog", "at most"), u"<="_s, true},
        {QT_TRANSLATE_NOOP("pw::client::UrlEntryDialog", "above"), u">"_s, true},
        {QT_TRANSLATE_NOOP("pw::client::UrlEntryDialog", "at least"), u">="_s, true},
        {QT_TRANSLATE_NOOP("pw::client::UrlEntryDialog", "falls"), u"falls"_s, false},
        {QT_TRANSLATE_NOOP("pw::client::UrlEntryDialog", "rises"), u"rises"_s, false},
    };
    return choices;
}

QStringList patternLines(const QPlainTextEdit *field)
{
    // A blank line or a trailing newline yields an empty string, and only those are dropped; lines
    // of spaces stay untrimmed, so each kept line equals its line in the field.
    QStringList lines = field->toPlainText().split(u'\n');
    lines.removeAll(QString());
    return lines;
}

} // namespace

// The create functions assign the member widgets, so the pages are built before any connect() that
// names them, and fill(nullptr) runs only after every widget and connection exists.
UrlEntryDialog::UrlEntryDialog(const Settings &settings, PageFetch *fetch, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_fetch(fetch)
{
    setObjectName(u"dialogurladd"_s);
    setWindowTitle(tr("Add/Edit URL"));
    // No close box: the dialog ends through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The first page is added as it is; the two taller pages are wrapped in PageScroller. addTab
    // reparents each page to the tab widget.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"pages"_s);
    m_pages->addTab(createEnterPage(), tr("Enter URL"));
    m_pages->addTab(new PageScroller(createCustomizePage(), m_pages), tr("Customize Retrieval"));
    m_pages->addTab(new PageScroller(createAlertPage(), m_pages), tr("Alert Me"));

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(u"okbtn"_s);
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(u"cancelbtn"_s);
    QPushButton *help = buttons->addButton(tr("Help"), QDialogButtonBox::HelpRole);
    // OK is not tied to accept(): saveEntry() accepts only after every check passes. Cancel goes
    // through the overridden reject(), which holds while a fetch runs.
    connect(m_ok, &QPushButton::clicked, this, &UrlEntryDialog::saveEntry);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        auto *window = new gui::HelpWindow(this);
        // Deleted when closed; as a child of the dialog it is also deleted with the dialog if
        // still open.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->showTopic(1039);
    });

    m_status = new QStatusBar(this);
    m_status->setObjectName(u"statusbar"_s);
    m_status->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    layout->addWidget(m_status);

    // Each of these controls decides whether others are enabled, so any toggle recomputes every
    // enabled state at once.
    connect(m_maskPassword, &QCheckBox::toggled, this, &UrlEntryDialog::updateCouplings);
    connect(m_highlighter, &QCheckBox::toggled, this, &UrlEntryDialog::updateCouplings);
    connect(m_renderByBrowser, &QCheckBox::toggled, this, &UrlEntryDialog::updateCouplings);
    connect(m_enableKey, &QCheckBox::toggled, this, &UrlEntryDialog::updateCouplings);
    connect(m_detectByText, &QRadioButton::toggled, this, &UrlEntryDialog::updateCouplings);
    // Patterns are validated as they are typed, so the messages under the fields follow every
    // keystroke.
    connect(m_ignoreText, &QPlainTextEdit::textChanged, this, &UrlEntryDialog::checkIgnorePatterns);
    connect(m_includeText, &QPlainTextEdit::textChanged, this, &UrlEntryDialog::checkSelectors);
    connect(m_excludeText, &QPlainTextEdit::textChanged, this, &UrlEntryDialog::checkSelectors);
    connect(m_preview, &QPushButton::clicked, this, &UrlEntryDialog::previewWatchedText);
    connect(m_try, &QPushButton::clicked, this, &UrlEntryDialog::tryAlertRules);
    for (QRadioButton *choice : {m_alertAny, m_alertOnly})
        connect(choice, &QRadioButton::toggled, this, &UrlEntryDialog::updateCouplings);
    // The rule boxes decide both which fields are enabled and which rules rulesOfFields() reads,
    // so a toggle re-runs the couplings and the alert check.
    for (QCheckBox *box : {m_alertAddedOn, m_alertRemovedOn, m_alertDirectionOn, m_alertNumberOn}) {
        connect(box, &QCheckBox::toggled, this, &UrlEntryDialog::updateCouplings);
        connect(box, &QCheckBox::toggled, this, &UrlEntryDialog::checkAlertRules);
    }
    for (QPlainTextEdit *field : {m_alertAdded, m_alertRemoved})
        connect(field, &QPlainTextEdit::textChanged, this, &UrlEntryDialog::checkAlertRules);
    connect(m_alertNumberValue, &QLineEdit::textChanged, this, &UrlEntryDialog::checkAlertRules);
    // Switching to "falls" or "rises" disables the value field and changes the rule that would be
    // stored, so both the couplings and the check follow.
    connect(m_alertNumberOp, &QComboBox::currentIndexChanged, this, [this] {
        updateCouplings();
        checkAlertRules();
    });
    // The colour changes only when the picker returns a value; a cancelled picker leaves the
    // member and the samples as they were. The member is taken by reference, so one lambda serves
    // both buttons.
    const auto pickInto = [this](Rgb &colour) {
        if (const auto chosen = gui::ColourPicker::pick(this, QColor(colour.red, colour.green, colour.blue))) {
            colour = {quint8(chosen->red()), quint8(chosen->green()), quint8(chosen->blue())};
            paintSamples();
        }
    };
    connect(m_changeColourButton, &QPushButton::clicked, this, [this, pickInto] { pickInto(m_changeColour); });
    connect(m_keywordColourButton, &QPushButton::clicked, this, [this, pickInto] { pickInto(m_keywordColour); });
    // Starts the widgets with a new entry's defaults, which also runs the checks and couplings
    // once.
    fill(nullptr);
    // On a laptop's short screen the tall pages scroll rather than push OK off the screen.
    if (const QScreen *shown = screen())
        resize(sizeHint().boundedTo(shown->availableGeometry().size() * 9 / 10));
}

UrlEntryDialog::~UrlEntryDialog() = default;

QWidget *UrlEntryDialog::createEnterPage()
{
    // Created without a parent; addTab in the constructor takes it over.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    const QStringList hints = {
        tr("1. Please enter the URL you wish to monitor. A description of this URL is also required. Invalid URL(s) "
           "will be referenced in the Pagewarden Error Log."),
        tr("2. We suggest you click 'Validate' to ensure the existence of the entered URL."),
        tr("3. For HTML pages with frames, Pagewarden can only monitor one frame per URL. If your URL contains frames, "
           "please click 'Frames' to choose a frame. ")};
    for (const QString &hint : hints) {
        auto *label = new QLabel(hint, page);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto *form = new QFormLayout;
    m_description = lineEdit(u"description"_s, page);
    m_url = lineEdit(u"urltoadd"_s, page);
    m_username = lineEdit(u"username"_s, page);
    m_password = lineEdit(u"password"_s, page);
    form->addRow(tr("Description:"), m_description);
    form->addRow(tr("URL:"), m_url);
    form->addRow(tr("Username:"), m_username);
    form->addRow(tr("Password:"), m_password);
    layout->addLayout(form);
    m_description->setToolTip(tr("The name the page has in the list and its WebBox"));
    m_url->setToolTip(tr("The whole address of the page, such as https://example.org/news.html"));
    m_username->setToolTip(tr("For a page behind a login (basic authentication)"));
    m_password->setToolTip(tr("Stored enciphered with the list"));
    m_maskPassword = checkBox(tr("Mask Password"), u"maskpassword"_s, page);
    m_maskPassword->setToolTip(tr("Show the password as dots"));
    layout->addWidget(m_maskPassword);

    auto *fetchRow = new QHBoxLayout;
    m_frames = new QPushButton(tr("Frames"), page);
    m_frames->setObjectName(u"framebtn"_s);
    m_validate = new QPushButton(tr("Validate"), page);
    m_validate->setObjectName(u"validatebtn"_s);
    m_abort = new QPushButton(tr("Abort"), page);
    m_abort->setObjectName(u"abortbtn"_s);
    // Abort starts disabled; setFetching() enables it only while a fetch runs, and disables Frames
    // and Validate meanwhile.
    m_abort->setEnabled(false);
    connect(m_frames, &QPushButton::clicked, this, &UrlEntryDialog::chooseFrame);
    connect(m_validate, &QPushButton::clicked, this, &UrlEntryDialog::validateUrl);
    connect(m_abort, &QPushButton::clicked, this, &UrlEntryDialog::abortFetch);
    // The stretch pushes the three fetch buttons to the right edge.
    fetchRow->addStretch();
    fetchRow->addWidget(m_frames);
    fetchRow->addWidget(m_validate);
    fetchRow->addWidget(m_abort);
    layout->addLayout(fetchRow);
    layout->addStretch();
    return page;
}

QWidget *UrlEntryDialog::createCustomizePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    // The group's controls are children of the group box; updateCouplings() enables the ignore,
    // selector and Preview controls only while "Page text" is chosen.
    auto *detect = new QGroupBox(tr("Detect changes by"), page);
    auto *detectLayout = new QVBoxLayout(detect);
    auto *modes = new QHBoxLayout;
    m_detectByText = new QRadioButton(tr("Page text"), detect);
    m_detectByText->setObjectName(u"detectbytext"_s);
    m_detectByDate = new QRadioButton(tr("Server date and size"), detect);
    m_detectByText->setToolTip(tr("Compare the text a reader sees; markup alone is no change"));
    m_detectByDate->setToolTip(tr("Trust the date the server sends, or the page's size"));
    m_detectByDate->setObjectName(u"detectbydate"_s);
    modes->addWidget(m_detectByText);
    modes->addWidget(m_detectByDate);
    modes->addStretch();
    detectLayout->addLayout(modes);
    auto *ignoreLabel = new QLabel(tr("Ignore text matching (one regular expression per line)"), detect);
    detectLayout->addWidget(ignoreLabel);
    m_ignoreText = new QPlainTextEdit(detect);
    ignoreLabel->setBuddy(m_ignoreText);
    m_ignoreText->setAccessibleName(tr("Ignore text matching"));
    m_ignoreText->setToolTip(tr("Text that takes no part in the comparison, such as a clock or a counter"));
    m_ignoreText->setObjectName(u"ignoretext"_s);
    m_ignoreText->setTabChangesFocus(true);
    m_ignoreText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Four text lines tall plus 12 pixels, sized as patternField sizes its fields.
    m_ignoreText->setFixedHeight(m_ignoreText->fontMetrics().lineSpacing() * 4 + 12);
    detectLayout->addWidget(m_ignoreText);
    m_ignoreStatus = new QLabel(detect);
    m_ignoreStatus->setObjectName(u"ignorestatus"_s);
    m_ignoreStatus->setStyleSheet(u"QLabel { color: #B00000; }"_s);
    m_ignoreStatus->setWordWrap(true);
    detectLayout->addWidget(m_ignoreStatus);
    // Adds a caption and a three-line selector field to the group, in that order; the caption is
    // the field's buddy, and the field gets a shorter accessible name than the caption.
    const auto selectorField = [detect, detectLayout](const QString &caption, const QString &name,
                                                      const QString &accessibleName) {
        auto *label = new QLabel(caption, detect);
        detectLayout->addWidget(label);
        auto *field = new QPlainTextEdit(detect);
        label->setBuddy(field);
        field->setAccessibleName(accessibleName);
        field->setObjectName(name);
        field->setTabChangesFocus(true);
        field->setLineWrapMode(QPlainTextEdit::NoWrap);
        field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 12);
        detectLayout->addWidget(field);
        return field;
    };
    m_includeText = selectorField(tr("Watch only these parts (CSS selector or XPath, one per line)"),
                                  u"includeselectors"_s, tr("Watch only these parts"));
    m_includeText->setToolTip(tr("Only what these selectors match is compared; empty: the whole page"));
    m_excludeText = selectorField(tr("Leave out these parts"), u"excludeselectors"_s, tr("Leave out these parts"));
    m_excludeText->setToolTip(tr("What these selectors match is never compared"));
    m_selectorStatus = new QLabel(detect);
    m_selectorStatus->setObjectName(u"selectorstatus"_s);
    m_selectorStatus->setStyleSheet(u"QLabel { color: #B00000; }"_s);
    m_selectorStatus->setWordWrap(true);
    detectLayout->addWidget(m_selectorStatus);
    auto *previewRow = new QHBoxLayout;
    m_preview = new QPushButton(tr("Preview"), detect);
    m_preview->setObjectName(u"previewbtn"_s);
    m_preview->setToolTip(tr("Fetch the page and show the text that is watched"));
    previewRow->addStretch();
    previewRow->addWidget(m_preview);
    detectLayout->addLayout(previewRow);
    layout->addWidget(detect);

    // While this is off, updateCouplings() disables the wait-for field, and saveEntry() removes
    // both the fetch and the wait-for extensions.
    m_renderByBrowser =
        checkBox(tr("Render the page with a browser (for pages built by JavaScript)"), u"renderbrowser"_s, page);
    m_renderByBrowser->setToolTip(tr("Load the page in a headless Chromium and watch the text its scripts write"));
    layout->addWidget(m_renderByBrowser);
    auto *waitForRow = new QFormLayout;
    m_waitFor = lineEdit(u"waitfor"_s, page);
    m_waitFor->setPlaceholderText(tr("CSS selector, for example #price"));
    m_waitFor->setToolTip(tr("Take the page once an element matches this selector; empty: once the page has "
                             "loaded and its network is quiet"));
    waitForRow->addRow(tr("Wait for element:"), m_waitFor);
    layout->addLayout(waitForRow);

    auto *options = new QHBoxLayout;
    m_keepLatest = checkBox(tr("Keep Only Latest Page"), u"keeplatest"_s, page);
    m_sizePriority = checkBox(tr("Size Priority"), u"sizepriority"_s, page);
    m_highlighter = checkBox(tr("Highlight Changes"), u"highlighter"_s, page);
    m_keepLatest->setToolTip(tr("The WebBox keeps only the newest version of this page"));
    m_sizePriority->setToolTip(tr("Judge by size even when the server sends a date"));
    m_highlighter->setToolTip(tr("Frame the changed passages of the page in the colour below"));
    options->addWidget(m_keepLatest);
    options->addWidget(m_sizePriority);
    options->addWidget(m_highlighter);
    layout->addLayout(options);

    auto *numbers = new QFormLayout;
    m_timeLimit = lineEdit(u"delayvalue"_s, page);
    m_slowTimeout = lineEdit(u"timeoutvalue"_s, page);
    m_sizeThreshold = lineEdit(u"sizethreshold"_s, page);
    // Named and counted as Setup names and counts them.
    const auto numberRow = [numbers, page](const QString &caption, QLineEdit *field, const QString &unit,
                                           const QString &tip) {
        // The field and its unit share one row, and the caption label is tied to the field as its
        // buddy.
        auto *row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(new QLabel(unit, page));
        auto *label = new QLabel(caption, page);
        label->setBuddy(field);
        field->setToolTip(tip);
        numbers->addRow(label, row);
    };
    numberRow(tr("HTTP Timeout:"), m_timeLimit, tr("seconds"),
              tr("The longest a retrieval of this page may take in all"));
    numberRow(tr("Slow Timeout:"), m_slowTimeout, tr("seconds"),
              tr("The longest a retrieval may go without receiving anything"));
    numberRow(tr("Byte Threshold:"), m_sizeThreshold, tr("bytes"),
              tr("Judged by size, a page is changed when its size moves by more than this"));
    layout->addLayout(numbers);

    // Samples sit in column 0 and their Set buttons in column 1; paintSamples() colours the
    // samples from m_changeColour and m_keywordColour.
    auto *colours = new QGridLayout;
    m_changeSample = new QLabel(tr("Change Color will look like this."), page);
    m_changeSample->setObjectName(u"changesample"_s);
    m_changeColourButton = new QPushButton(tr("Set"), page);
    m_changeColourButton->setObjectName(u"changecolorbtn"_s);
    m_keywordSample = new QLabel(tr("Keyword Color will look like this."), page);
    m_keywordSample->setObjectName(u"keywordsample"_s);
    m_keywordColourButton = new QPushButton(tr("Set"), page);
    m_keywordColourButton->setObjectName(u"keycolorbtn"_s);
    colours->addWidget(m_changeSample, 0, 0);
    colours->addWidget(m_changeColourButton, 0, 1);
    colours->addWidget(m_keywordSample, 1, 0);
    colours->addWidget(m_keywordColourButton, 1, 1);
    layout->addLayout(colours);

    m_enableKey = checkBox(tr("Enable Keyword Highlighting"), u"enablekey"_s, page);
    m_enableKey->setToolTip(tr("Set the keywords below in bold colour wherever they appear"));
    layout->addWidget(m_enableKey);
    auto *keywords = new QFormLayout;
    m_keyList = lineEdit(u"keylist"_s, page);
    keywords->addRow(tr("Keywords:"), m_keyList);
    m_keyList->setToolTip(tr("Separate keywords with blanks; write a phrase in double quotes"));
    layout->addLayout(keywords);
    auto *phraseHint = new QLabel(tr("Separate keywords with blanks; write a phrase in double quotes."), page);
    layout->addWidget(phraseHint);
    auto *match = new QHBoxLayout;
    m_word = checkBox(tr("Match Whole Word Only"), u"word"_s, page);
    m_caseSensitive = checkBox(tr("Match Case"), u"casesensitive"_s, page);
    m_word->setToolTip(tr("A keyword inside a longer word is not marked"));
    m_caseSensitive->setToolTip(tr("Upper and lower case must match the keyword's"));
    match->addWidget(m_word);
    match->addWidget(m_caseSensitive);
    layout->addLayout(match);
    layout->addStretch();
    return page;
}

QWidget *UrlEntryDialog::createAlertPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *group = new QGroupBox(tr("Alert me"), page);
    group->setObjectName(u"alertgroup"_s);
    auto *rules = new QVBoxLayout(group);
    m_alertAny = new QRadioButton(tr("On any change"), group);
    m_alertAny->setObjectName(u"alertany"_s);
    m_alertOnly = new QRadioButton(tr("Only when one of these holds:"), group);
    m_alertOnly->setObjectName(u"alertonly"_s);
    rules->addWidget(m_alertAny);
    rules->addWidget(m_alertOnly);

    auto *conditions = new QGridLayout;
    // The 24-pixel left margin indents the conditions under the "Only when" choice.
    conditions->setContentsMargins(24, 0, 0, 0);
    m_alertAddedOn = checkBox(tr("Text matching this appears:"), u"alertaddedon"_s, group);
    m_alertAdded = patternField(u"alertadded"_s, 2, group);
    m_alertAdded->setAccessibleName(tr("Text that appears"));
    m_alertAdded->setToolTip(tr("One regular expression per line; letters match in either case. "
                                "A second occurrence of a text counts as appearing."));
    m_alertRemovedOn = checkBox(tr("Text matching this disappears:"), u"alertremovedon"_s, group);
    m_alertRemoved = patternField(u"alertremoved"_s, 2, group);
    m_alertRemoved->setAccessibleName(tr("Text that disappears"));
    m_alertRemoved->setToolTip(tr("One regular expression per line; letters match in either case."));
    m_alertDirectionOn = checkBox(tr("Text is"), u"alertdirectionon"_s, group);
    m_alertDirection = new QComboBox(group);
    m_alertDirection->setObjectName(u"alertdirection"_s);
    m_alertDirection->setAccessibleName(tr("Text is added or removed"));
    m_alertDirection->addItems({tr("added"), tr("removed")});
    m_alertNumberOn = checkBox(tr("The number is"), u"alertnumberon"_s, group);
    m_alertNumberOp = new QComboBox(group);
    m_alertNumberOp->setObjectName(u"alertnumberop"_s);
    m_alertNumberOp->setAccessibleName(tr("How the number compares"));
    // Items are added in numberChoices() order, translated here under the class context the
    // captions were marked with.
    for (const NumberChoice &choice : numberChoices())
        m_alertNumberOp->addItem(tr(choice.caption));
    m_alertNumberValue = lineEdit(u"alertnumbervalue"_s, group);
    m_alertNumberValue->setAccessibleName(tr("Number to compare with"));
    m_alertNumberValue->setPlaceholderText(tr("for example 29,99"));
    // Column 0 holds the rule boxes, column 1 the fields and combo boxes, column 2 the number;
    // pattern fields span columns 1 and 2, and only column 2 stretches.
    conditions->addWidget(m_alertAddedOn, 0, 0, Qt::AlignTop);
    conditions->addWidget(m_alertAdded, 0, 1, 1, 2);
    conditions->addWidget(m_alertRemovedOn, 1, 0, Qt::AlignTop);
    conditions->addWidget(m_alertRemoved, 1, 1, 1, 2);
    conditions->addWidget(m_alertDirectionOn, 2, 0);
    conditions->addWidget(m_alertDirection, 2, 1);
    conditions->addWidget(m_alertNumberOn, 3, 0);
    conditions->addWidget(m_alertNumberOp, 3, 1);
    conditions->addWidget(m_alertNumberValue, 3, 2);
    conditions->setColumnStretch(2, 1);
    rules->addLayout(conditions);
    auto *hint = new QLabel(tr("The rules look at the watched text (\"Page text\" on Customize Retrieval). The number "
                               "is the first number of that text: use \"Watch only these parts\" to point at the "
                               "price. A change that meets no rule is taken in quietly: it is not added to the WebBox, "
                               "and the next retrieval compares with it."),
                            group);
    hint->setWordWrap(true);
    rules->addWidget(hint);
    m_alertStatus = problemLabel(u"alertstatus"_s, group);
    rules->addWidget(m_alertStatus);
    auto *tryRow = new QHBoxLayout;
    m_tryResult = new QLabel(group);
    m_tryResult->setObjectName(u"tryresult"_s);
    m_tryResult->setWordWrap(true);
    // Selectable so a Try result can be copied.
    m_tryResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_try = new QPushButton(tr("Try"), group);
    m_try->setObjectName(u"trybtn"_s);
    m_try->setToolTip(tr("Fetch the page and tell whether its change since the last retrieval would alert"));
    tryRow->addWidget(m_tryResult, 1);
    // Aligned to the top so the button stays beside the first line as the result wraps.
    tryRow->addWidget(m_try, 0, Qt::AlignTop);
    rules->addLayout(tryRow);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

// Each rule's box is checked when its stored rule is non-empty, and "On any change" is chosen only
// when none of the four is.
void UrlEntryDialog::fillAlertRules(const PageRules &rules)
{
    m_alertAdded->setPlainText(rules.alertWhenAdded.join(u'\n'));
    m_alertRemoved->setPlainText(rules.alertWhenRemoved.join(u'\n'));
    m_alertAddedOn->setChecked(!rules.alertWhenAdded.isEmpty());
    m_alertRemovedOn->setChecked(!rules.alertWhenRemoved.isEmpty());
    // alertOn is matched without regard to case against the two directions; any other value leaves
    // the direction box unchecked and the combo on "added".
    const bool removals = rules.alertOn.compare(page::kAlertOnRemovals, Qt::CaseInsensitive) == 0;
    m_alertDirectionOn->setChecked(removals
                                   || rules.alertOn.compare(page::kAlertOnAdditions, Qt::CaseInsensitive) == 0);
    m_alertDirection->setCurrentIndex(removals ? 1 : 0);
    // The number rule as written: its comparison chosen, the rest in the value field.
    const QString number = rules.alertWhenNumber.trimmed();
    int choice = 0;
    QString value = number;
    const QList<NumberChoice> &choices = numberChoices();
    // Tracing ">= 29,99": ">" at index 2 starts the text but is followed by "=", so it is skipped;
    // ">=" at index 3 matches, and the value is "29,99" after the sign. "FALLS" matches "falls"
    // regardless of case and takes no value. Text starting with no listed sign, such as "= 3",
    // keeps choice 0 and puts the whole text into the value field.
    for (int i = 0; i < choices.size(); ++i) {
        const NumberChoice &c = choices[i];
        if (c.withValue ? number.startsWith(c.rule) : number.compare(c.rule, Qt::CaseInsensitive) == 0) {
            // "<=" before "<": the longer sign is listed first among those that share a start.
            if (c.withValue && c.rule.size() == 1 && number.startsWith(c.rule + u'='))
                continue;
            choice = i;
            value = c.withValue ? number.mid(c.rule.size()).trimmed() : QString();
            break;
        }
    }
    // The box reflects any stored number rule, even one that matches no listed choice.
    m_alertNumberOn->setChecked(!number.isEmpty());
    m_alertNumberOp->setCurrentIndex(choice);
    m_alertNumberValue->setText(value);
    const bool any = !m_alertAddedOn->isChecked() && !m_alertRemovedOn->isChecked() && !m_alertDirectionOn->isChecked()
                     && !m_alertNumberOn->isChecked();
    m_alertAny->setChecked(any);
    m_alertOnly->setChecked(!any);
    // An earlier Try result would describe other rules, so it is cleared.
    m_tryResult->clear();
}

// The state shared by both cases is reset first; m_result is emptied so nothing of an earlier
// entry reaches the next save.
void UrlEntryDialog::fill(const UrlEntry *entry)
{
    m_abort->setEnabled(false);
    m_maskPassword->setChecked(true);
    m_pages->setCurrentIndex(0);
    // Typing goes to the first field at once (the tabs would take it otherwise).
    m_description->setFocus();
    m_result = UrlEntry();
    // Stays empty for a new entry; saveEntry() removes the ETag whenever the saved URL differs
    // from it.
    m_filledUrl.clear();
    if (!entry) {
        // A new entry's detection follows the global setting.
        m_detectByText->setChecked(m_settings.textChangeDetection);
        m_detectByDate->setChecked(!m_settings.textChangeDetection);
        m_ignoreText->clear();
        m_includeText->clear();
        m_excludeText->clear();
        fillAlertRules(PageRules());
        m_renderByBrowser->setChecked(false);
        m_waitFor->clear();
        m_description->clear();
        m_url->setText(u"http://"_s);
        m_username->clear();
        m_password->clear();
        m_keepLatest->setChecked(false);
        m_sizePriority->setChecked(false);
        // Highlighting is the only one of these flags a new entry starts with on.
        m_highlighter->setChecked(true);
        m_timeLimit->setText(m_settings.timeLimit);
        m_slowTimeout->setText(m_settings.slowTimeout);
        m_sizeThreshold->setText(m_settings.byteThreshold);
        m_changeColour = kYellow;
        m_keywordColour = kRed;
        m_enableKey->setChecked(false);
        m_keyList->clear();
        m_word->setChecked(false);
        m_caseSensitive->setChecked(false);
    } else {
        const UrlEntry &e = *entry;
        // Extension lines the dialog has no control for go back into the list untouched.
        m_result.extensionLines = e.extensionLines;
        m_filledUrl = e[UrlEntry::Url];
        const PageRules rules = PageRules::of(e);
        m_detectByText->setChecked(rules.byText());
        m_detectByDate->setChecked(!rules.byText());
        m_ignoreText->setPlainText(rules.ignorePatterns.join(u'\n'));
        m_includeText->setPlainText(rules.includeSelectors.join(u'\n'));
        m_excludeText->setPlainText(rules.excludeSelectors.join(u'\n'));
        fillAlertRules(rules);
        // Checked only when the fetch extension, trimmed, equals kFetchByBrowser without regard to
        // case.
        m_renderByBrowser->setChecked(e.extension(kFetchKey).trimmed().compare(kFetchByBrowser, Qt::CaseInsensitive)
                                      == 0);
        m_waitFor->setText(e.extension(kWaitForKey).trimmed());
        m_description->setText(e[UrlEntry::Description]);
        m_url->setText(e[UrlEntry::Url]);
        m_username->setText(e[UrlEntry::Username]);
        // A password that does not decipher shows as an empty field, and saving then stores that
        // empty text enciphered.
        m_password->setText(PasswordCipher::decipher(e[UrlEntry::Password]).value_or(QString()));
        m_keepLatest->setChecked(e.flag(UrlEntry::KeepOne));
        m_sizePriority->setChecked(e.flag(UrlEntry::SizePriority));
        m_highlighter->setChecked(e.flag(UrlEntry::Highlighting));
        // Stored numbers that do not parse fall back to the settings, as numberOr shows.
        m_timeLimit->setText(numberOr(e[UrlEntry::TimeLimit], m_settings.timeLimit));
        m_slowTimeout->setText(numberOr(e[UrlEntry::SlowTimeout], m_settings.slowTimeout));
        m_sizeThreshold->setText(numberOr(e[UrlEntry::SizeThreshold], m_settings.byteThreshold));
        // Colour text that does not parse gives the new-entry defaults.
        m_changeColour = colourFromText(e[UrlEntry::HighlightColor]).value_or(kYellow);
        m_keywordColour = colourFromText(e[UrlEntry::KeywordColor]).value_or(kRed);
        m_enableKey->setChecked(e.flag(UrlEntry::Keywording));
        m_keyList->setText(e[UrlEntry::KeywordsToHighlight]);
        m_word->setChecked(e.flag(UrlEntry::WordChecked));
        m_caseSensitive->setChecked(e.flag(UrlEntry::CaseSensitive));
    }
    // Setting a field to its current value emits no signal, and checks run mid-fill saw fields not
    // yet set, so samples, enabled states and messages are recomputed once every field holds its
    // final value.
    paintSamples();
    updateCouplings();
    checkIgnorePatterns();
    checkSelectors();
    checkAlertRules();
}

QStringList UrlEntryDialog::ignorePatterns() const
{
    // The same rule as patternLines: only empty lines are dropped, and the rest stay untrimmed.
    QStringList patterns = m_ignoreText->toPlainText().split(u'\n');
    patterns.removeAll(QString());
    return patterns;
}

QString UrlEntryDialog::checkIgnorePatterns()
{
    // The server's own check: a pattern the dialog takes is one the judgement can use.
    PageRules rules;
    // Only the ignore patterns are set, so validate() reports problems of this field alone.
    rules.ignorePatterns = ignorePatterns();
    QString message;
    const QList<PageRules::Problem> problems = rules.validate();
    if (!problems.isEmpty()) {
        const QStringList lines = m_ignoreText->toPlainText().split(u'\n');
        const qsizetype line = lines.indexOf(problems.first().text);
        message = tr("Line %1 is not a valid regular expression: %2").arg(line + 1).arg(problems.first().reason);
    }
    m_ignoreStatus->setText(message);
    m_ignoreStatus->setVisible(!message.isEmpty());
    // Returned so saveEntry() can refuse with the same text.
    return message;
}

namespace {

QStringList selectorLines(const QPlainTextEdit *field)
{
    QStringList lines;
    // Each line is trimmed and blank or space-only lines are dropped, so "  div.a  " is kept as
    // "div.a".
    for (const QString &line : field->toPlainText().split(u'\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line.trimmed());
    }
    return lines;
}

} // namespace

PageRules UrlEntryDialog::rulesOfFields() const
{
    PageRules rules;
    rules.detection = m_detectByText->isChecked() ? PageRules::Detection::Text : PageRules::Detection::Classic;
    rules.ignorePatterns = ignorePatterns();
    rules.includeSelectors = selectorLines(m_includeText);
    rules.excludeSelectors = selectorLines(m_excludeText);
    // Alert rules are read only under "Only when", and each only while its box is checked;
    // otherwise they stay empty in the returned rules.
    if (m_alertOnly->isChecked()) {
        if (m_alertAddedOn->isChecked())
            rules.alertWhenAdded = patternLines(m_alertAdded);
        if (m_alertRemovedOn->isChecked())
            rules.alertWhenRemoved = patternLines(m_alertRemoved);
        if (m_alertDirectionOn->isChecked())
            rules.alertOn =
                (m_alertDirection->currentIndex() == 1 ? page::kAlertOnRemovals : page::kAlertOnAdditions).toString();
        if (m_alertNumberOn->isChecked()) {
            const NumberChoice &choice = numberChoices().value(m_alertNumberOp->currentIndex());
            // A value-taking choice is joined to its value by one space, ">=" and " 29,99 " giving
            // ">= 29,99"; "falls" is stored alone. fillAlertRules splits this form back apart.
            rules.alertWhenNumber =
                choice.withValue ? choice.rule + u' ' + m_alertNumberValue->text().trimmed() : choice.rule;
        }
    }
    return rules;
}

QString UrlEntryDialog::checkAlertRules()
{
    const PageRules rules = rulesOfFields();
    QString message;
    // "Only when" with no rule set at all is refused, and this message takes precedence over any
    // pattern problem.
    if (m_alertOnly->isChecked() && rules.alertWhenAdded.isEmpty() && rules.alertWhenRemoved.isEmpty()
        && rules.alertOn.isEmpty() && rules.alertWhenNumber.isEmpty()) {
        message = tr("Choose at least one rule to be alerted by, or \"On any change\"");
    }
    // Stops at the first message, and reports only the alert kinds; ignore and selector problems
    // from validate() are left to their own checks.
    for (const PageRules::Problem &problem : rules.validate()) {
        if (!message.isEmpty())
            break;
        if (problem.kind == PageRules::Problem::Kind::AlertPattern) {
            // A bad pattern is blamed on "appears" if that list holds it, else on "disappears", so
            // a pattern in both lists counts against "appears". indexOf on the raw lines finds it,
            // because patternLines keeps lines untrimmed.
            const bool appears = rules.alertWhenAdded.contains(problem.text);
            const QStringList lines = (appears ? m_alertAdded : m_alertRemoved)->toPlainText().split(u'\n');
            message = tr("Line %1 of \"%2\" is not a valid regular expression: %3")
                          .arg(lines.indexOf(problem.text) + 1)
                          .arg(appears ? tr("appears") : tr("disappears"), problem.reason);
        } else if (problem.kind == PageRules::Problem::Kind::AlertRule) {
            message = tr("The number rule is not valid: ") + problem.reason;
        }
    }
    m_alertStatus->setText(message);
    m_alertStatus->setVisible(!message.isEmpty());
    return message;
}

QString UrlEntryDialog::checkSelectors()
{
    PageRules rules;
    // Only the selectors are set, so validate() speaks of them alone.
    rules.includeSelectors = selectorLines(m_includeText);
    rules.excludeSelectors = selectorLines(m_excludeText);
    QString message;
    const QList<PageRules::Problem> problems = rules.validate();
    if (!problems.isEmpty()) {
        const PageRules::Problem &problem = problems.first();
        // Any problem not of the include kind is reported against the leave-out field.
        const bool include = problem.kind == PageRules::Problem::Kind::IncludeSelector;
        const QStringList lines = (include ? m_includeText : m_excludeText)->toPlainText().split(u'\n');
        qsizetype line = 0;
        while (line < lines.size() && lines[line].trimmed() != problem.text)
            ++line;
        message = tr("Line %1 of \"%2\" is not a valid selector: %3")
                      .arg(line + 1)
                      .arg(include ? tr("Watch only these parts") : tr("Leave out these parts"), problem.reason);
    }
    m_selectorStatus->setText(message);
    m_selectorStatus->setVisible(!message.isEmpty());
    return message;
}

// Every enabled state is recomputed from the current checks alone, so the order of the signals
// that call it does not change the result.
void UrlEntryDialog::updateCouplings()
{
    // The size controls belong to the server's date and size; the ignored text to the
    // page text.
    const bool byText = m_detectByText->isChecked();
    m_sizePriority->setEnabled(!byText);
    m_sizeThreshold->setEnabled(!byText);
    m_ignoreText->setEnabled(byText);
    m_includeText->setEnabled(byText);
    m_excludeText->setEnabled(byText);
    // m_fetching also holds back Preview, Try and both colour buttons while a fetch runs.
    m_preview->setEnabled(byText && !m_fetching);
    // Alert rules judge the watched text: with the server's date and size every change alerts.
    m_alertAny->setEnabled(byText);
    m_alertOnly->setEnabled(byText);
    const bool only = byText && m_alertOnly->isChecked();
    for (QCheckBox *box : {m_alertAddedOn, m_alertRemovedOn, m_alertDirectionOn, m_alertNumberOn})
        box->setEnabled(only);
    m_alertAdded->setEnabled(only && m_alertAddedOn->isChecked());
    m_alertRemoved->setEnabled(only && m_alertRemovedOn->isChecked());
    m_alertDirection->setEnabled(only && m_alertDirectionOn->isChecked());
    m_alertNumberOp->setEnabled(only && m_alertNumberOn->isChecked());
    // The value field is enabled only when the chosen comparison takes a value.
    m_alertNumberValue->setEnabled(only && m_alertNumberOn->isChecked()
                                   && numberChoices().value(m_alertNumberOp->currentIndex()).withValue);
    m_try->setEnabled(byText && !m_fetching);
    m_waitFor->setEnabled(m_renderByBrowser->isChecked());
    m_password->setEchoMode(m_maskPassword->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
    m_changeColourButton->setEnabled(m_highlighter->isChecked() && !m_fetching);
    const bool keywords = m_enableKey->isChecked();
    m_keyList->setEnabled(keywords);
    m_word->setEnabled(keywords);
    m_caseSensitive->setEnabled(keywords);
    m_keywordColourButton->setEnabled(keywords && !m_fetching);
}

void UrlEntryDialog::paintSamples()
{
    // The change sample shows the change colour as background behind black text; the keyword
    // sample shows bold text in the keyword colour.
    m_changeSample->setStyleSheet(u"QLabel { background-color: %1; color: #000000; }"_s.arg(cssColour(m_changeColour)));
    m_keywordSample->setStyleSheet(u"QLabel { color: %1; font-weight: bold; }"_s.arg(cssColour(m_keywordColour)));
}

// Checks run in order and stop at the first failure with an error box, leaving the dialog open:
// required fields, duplicate URL, patterns, then numbers; nothing is written into m_result until
// all pass.
void UrlEntryDialog::saveEntry()
{
    const QString url = m_url->text().trimmed();
    const QString description = m_description->text().trimmed();
    if (url.isEmpty() || description.isEmpty()) {
        gui::Prompt::error(this, tr("You must enter a URL and a description before continuing."));
        return;
    }
    // The duplicate check runs only while EntryIndex is negative and m_urlExists is set, and it is
    // given the trimmed URL.
    if (EntryIndex < 0 && m_urlExists && m_urlExists(url)) {
        gui::Prompt::error(this, tr("This URL already exists in the current URL List."));
        return;
    }
    // Pattern checks run only under page-text detection, the only mode with those fields enabled;
    // a failing selector or alert check also turns to its page.
    if (m_detectByText->isChecked()) {
        if (const QString problem = checkIgnorePatterns(); !problem.isEmpty()) {
            gui::Prompt::error(this, problem + u"."_s);
            return;
        }
        if (const QString problem = checkSelectors(); !problem.isEmpty()) {
            m_pages->setCurrentIndex(1);
            gui::Prompt::error(this, problem + u"."_s);
            return;
        }
        if (const QString problem = checkAlertRules(); !problem.isEmpty()) {
            m_pages->setCurrentIndex(2);
            gui::Prompt::error(this, problem + u"."_s);
            return;
        }
    }
    // Each numeric field must hold a whole number of 0 or more; the first failing field names
    // itself in the message.
    const std::pair<QLineEdit *, QString> numbers[] = {
        {m_timeLimit, tr("You have specified an invalid value in the delay field. Please re-enter.")},
        {m_slowTimeout, tr("You have specified an invalid value in the timeout field. Please re-enter.")},
        {m_sizeThreshold, tr("You have specified an invalid value in the size threshold field. Please re-enter.")},
    };
    for (const auto &[field, message] : numbers) {
        if (!isCount(field->text())) {
            gui::Prompt::error(this, message);
            return;
        }
    }

    // m_result already carries the extension lines fill() kept, and the fields below overwrite it.
    // For a new entry m_filledUrl is empty, so the ETag check always removes it.
    UrlEntry &e = m_result;
    // The ETag belongs to the page it came from.
    if (url != m_filledUrl)
        e.removeExtension(kEtagKey);
    e[UrlEntry::Description] = description;
    e[UrlEntry::Url] = url;
    // Last-modified and size are set to "*" on each save, whatever the entry held before.
    e[UrlEntry::LastModified] = u"*"_s;
    e[UrlEntry::Size] = u"*"_s;
    e[UrlEntry::Username] = m_username->text().trimmed();
    // The trimmed password is enciphered for storing; fill() shows it deciphered.
    e[UrlEntry::Password] = PasswordCipher::encipher(m_password->text().trimmed());
    e[UrlEntry::KeepOne] = flagText(m_keepLatest);
    e[UrlEntry::SizePriority] = flagText(m_sizePriority);
    e[UrlEntry::Highlighting] = flagText(m_highlighter);
    e[UrlEntry::TimeLimit] = m_timeLimit->text().trimmed();
    e[UrlEntry::SlowTimeout] = m_slowTimeout->text().trimmed();
    e[UrlEntry::SizeThreshold] = m_sizeThreshold->text().trimmed();
    e[UrlEntry::HighlightColor] = colourToText(m_changeColour);
    e[UrlEntry::KeywordColor] = colourToText(m_keywordColour);
    e[UrlEntry::Keywording] = flagText(m_enableKey);
    e[UrlEntry::KeywordsToHighlight] = m_keyList->text().trimmed();
    e[UrlEntry::WordChecked] = flagText(m_word);
    e[UrlEntry::CaseSensitive] = flagText(m_caseSensitive);
    // Writes the detection, ignore, selector and alert rules into the entry.
    rulesOfFields().writeTo(e);
    if (m_renderByBrowser->isChecked())
        e.setExtension(kFetchKey, kFetchByBrowser);
    else
        e.removeExtension(kFetchKey);
    // The wait-for selector is kept only with browser rendering on and a non-empty selector; if
    // either is missing any stored one is removed.
    if (const QString waitFor = m_waitFor->text().trimmed(); !waitFor.isEmpty() && m_renderByBrowser->isChecked())
        e.setExtension(kWaitForKey, waitFor);
    else
        e.removeExtension(kWaitForKey);
    // accept() comes last, so the dialog is accepted only with m_result fully written.
    accept();
}

// Escape reaches this override through QDialog too, so it is held while fetching just as Cancel
// is.
void UrlEntryDialog::reject()
{
    // While a fetch runs only Abort may end it; the dialog closes afterwards.
    if (m_fetching)
        return;
    QDialog::reject();
}

// Locks OK, Cancel, Validate and Frames and frees Abort while fetching, and the reverse
// afterwards; updateCouplings() then applies m_fetching to Preview, Try and the colour buttons.
void UrlEntryDialog::setFetching(bool fetching)
{
    m_fetching = fetching;
    m_cancel->setEnabled(!fetching);
    m_ok->setEnabled(!fetching);
    m_validate->setEnabled(!fetching);
    m_frames->setEnabled(!fetching);
    m_abort->setEnabled(fetching);
    updateCouplings();
}

QString UrlEntryDialog::withScheme(const QString &url) const
{
    return url.contains(u"://"_s) ? url : u"http://"_s + url;
}

} // namespace pw::client
