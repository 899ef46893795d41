/*
 * Builds the main window from a layout, finds its components by name and wires the topic tree,
 * viewer, search panel, zoom shortcuts and menu handlers together. Tree changes and clicks lead to
 * ZobrazSoubor, which loads data/N.rtf for the selected node's absolute index and records it in
 * lastShownTopic_, so the same topic is not loaded twice. Search results, links and start-up
 * options reach the viewer through SelectTopic followed by ZobrazSoubor. The topic index is built
 * on first need and is shared by the panel and the hit navigation.
 */
#include "app/mainform.h"

#include "app/aboutform.h"
#include "app/searchpanel.h"
#include "app/textsearch.h"
#include "docking/dock.h"
#include "search/topicdocuments.h"

#include "menus/decopopupmenu.h"
#include "preview/previewform.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/finddialog.h"
#include "platform/imagelist.h"
#include "platform/layoutloader.h"
#include "platform/menuitems.h"
#include "platform/panel.h"
#include "platform/richedit/trichedit.h"
#include "platform/settingsstore.h"
#include "platform/statusbar.h"
#include "platform/treeview.h"
#include "print/richprint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QShortcut>
#include <QTimer>

namespace {
// A function-local static, so the override exists on first use even from static callers; while it
// is empty, the application's folder is used.
QString& executableFolderOverride() {
    static QString folder;
    return folder;
}
} // namespace

TForm1::TForm1(QWidget* parent) : TDecoForm(parent) {
    LayoutLoader::load(this, QStringLiteral(":/layouts/main.json"));
    // Each component is looked up by the object name it has in the layout, so the layout must be
    // loaded first and the names must match it.
    TreeView1 = componentOf<TTreeView>(this, "TreeView1");
    RichEdit1 = componentOf<TRichEdit>(this, "RichEdit1");
    StatusBar1 = componentOf<TStatusBar>(this, "StatusBar1");
    FindDialog1 = componentOf<TFindDialog>(this, "FindDialog1");
    PrintDialog1 = componentOf<TPrintDialog>(this, "PrintDialog1");
    RichPrinter1 = componentOf<TRichPrinter>(this, "RichPrinter1");
    DecoPopupMenu1 = componentOf<TDecoPopupMenu>(this, "DecoPopupMenu1");
    MainMenu1 = componentOf<TMainMenu>(this, "MainMenu1");
    RightDock = componentOf<TDock>(this, "RightDock");
    createSearchPanel();
    connect(RichEdit1, &TRichEdit::OnLinkClick, this, &TForm1::OpenLink);
    createZoom();
    TreeView1->setFocus();
    // An open preview closes with the program, so that its page files go too.
    connect(this, &TForm::OnClose, this, [](TForm::TCloseAction*) {
        if (TRichPreviewForm* preview = TRichPreviewForm::Instance())
            preview->close();
    });
    Created();
}

TForm1::~TForm1() = default;

void TForm1::createSearchPanel() {
    SearchWindow = new TToolWindow(RightDock);
    SearchWindow->setObjectName(QStringLiteral("SearchWindow"));
    SearchWindow->SetCaption(QStringLiteral("Hledat ve všech tématech"));
    SearchWindow->SetCloseButton(true);
    SearchWindow->SetDockableTo(TToolWindow::TDockableTo(TToolWindow::dpRight | TToolWindow::dpBottom));
    SearchWindow->SetDefaultDock(RightDock);
    SearchWindow->SetMinClientWidth(200);
    SearchWindow->SetMinClientHeight(150);
    // A third of the first window, so that the viewer keeps most of its room.
    SearchWindow->SetClientWidth(std::max(220, Width() / 3));
    // Width and height each take a third of the window but at least 220 and 200: a 900-pixel width
    // gives 300, while a 600-pixel width gives 200, which is raised to 220.
    SearchWindow->SetClientHeight(std::max(200, ClientHeight() / 3));
    SearchWindow->SetFullSize(true);
    SearchWindow->hide();
    SearchWindow->SetDockedTo(RightDock);
    SearchPanel = new TSearchPanel(SearchWindow);
    SearchPanel->SetAlign(kdl::alClient);
    // The panel reaches the index through this callback, so the documents are read only when a
    // search first needs them, and the index is then shared with hit navigation.
    SearchPanel->SetIndexSource([this]() -> const search::TopicIndex& { return SearchIndex(); });
    connect(SearchPanel, &TSearchPanel::ResultChosen, this,
            [this](int topic) { ShowTopicWithHit(topic, SearchPanel->Query()); });
    connect(SearchPanel, &TSearchPanel::CloseRequested, this, &TForm1::HideSearchPanel);
    // The panel's own title and close button are shown only while the window is docked.
    connect(SearchWindow, &TCustomToolWindow::OnDockChanged, this,
            [this] { SearchPanel->SetTitleVisible(SearchWindow->Docked()); });
    // The floating window's own close button hides it; the focus goes back.
    connect(SearchWindow, &TCustomToolWindow::OnClose, this, &TForm1::HideSearchPanel);

    // From any of the program's windows, as the panel may float on its own.
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), this);
    // Works in whichever of the program's windows is active, so a floating panel can still be
    // reopened.
    open->setContext(Qt::ApplicationShortcut);
    connect(open, &QShortcut::activated, this, &TForm1::ShowSearchPanel);
    // F3 and Shift+F3 step through the hits of whatever the panel's query holds, even while the
    // panel is hidden.
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(next, &QShortcut::activated, this, [this] { SelectNextHit(SearchPanel->Query(), false); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(previous, &QShortcut::activated, this, [this] { SelectNextHit(SearchPanel->Query(), true); });
}

void TForm1::createZoom() {
    SettingsAccess settings;
    // OpenKey with false does not create the key, so without a stored setting nothing is read and
    // the viewer keeps its current zoom.
    if (settings.OpenKey(QString::fromLatin1(kZoomKey), false)) {
        try {
            RichEdit1->SetZoom(settings.ReadIntegerText(QString::fromLatin1(kZoomValue), 100));
        } catch (const Exception&) {
            // A value of another type: the usual size.
        }
    }
    // Connected only after the stored value has been applied, so reading the setting does not
    // write it straight back.
    connect(RichEdit1, &TRichEdit::OnZoomChange, this, &TForm1::storeZoom);
    const struct {
        QList<QKeySequence> keys;
        void (TForm1::*slot)();
    } commands[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)},
         &TForm1::ZoomIn},
        {{QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &TForm1::ZoomOut},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, &TForm1::ZoomReset},
    };
    for (const auto& command : commands)
        for (const QKeySequence& key : command.keys)
            connect(new QShortcut(key, this), &QShortcut::activated, this, command.slot);
}

void TForm1::storeZoom(int percent) {
    // Losing the zoom on a settings file that cannot be written is no reason
    // to stop the reader with a message.
    try {
        SettingsAccess settings;
        if (settings.OpenKey(QString::fromLatin1(kZoomKey), true))
            settings.WriteString(QString::fromLatin1(kZoomValue), QString::number(percent));
    } catch (const Exception&) {
    }
}

void TForm1::ZoomIn() {
    RichEdit1->SetZoom(TRichEdit::ZoomStep(RichEdit1->Zoom(), 1));
}

void TForm1::ZoomOut() {
    RichEdit1->SetZoom(TRichEdit::ZoomStep(RichEdit1->Zoom(), -1));
}

void TForm1::ZoomReset() {
    RichEdit1->SetZoom(100);
}

void TForm1::ShowSearchPanel() {
    // Only a hidden panel is shown and gets the index load queued; a visible one is just brought
    // forward and focused.
    if (SearchWindow->isHidden()) {
        SearchWindow->show();
        // Read the documents while the reader starts typing, not on the first key.
        QTimer::singleShot(0, this, [this] { SearchIndex(); });
    }
    SearchWindow->window()->activateWindow();
    SearchPanel->FocusQuery();
}

void TForm1::HideSearchPanel() {
    // The focus is checked before hiding, because hiding moves it away from the panel's widgets.
    const bool hadFocus = SearchWindow->isAncestorOf(QApplication::focusWidget());
    SearchWindow->hide();
    // The viewer gets the focus back when the focus sat in the panel or has ended up nowhere;
    // focus held elsewhere is left alone.
    if (hadFocus || !QApplication::focusWidget()) {
        activateWindow();
        RichEdit1->setFocus(Qt::OtherFocusReason);
    }
}

const search::TopicIndex& TForm1::SearchIndex() {
    // Built on the first call from the data folder and kept for the life of the form; every later
    // call returns the same index.
    if (!searchIndex_)
        searchIndex_ = std::make_unique<search::TopicIndex>(
            search::loadTopicDocuments(ExecutableFolder() + QStringLiteral("data")));
    return *searchIndex_;
}

bool TForm1::ShowTopicWithHit(int topic, const QString& query) {
    // A topic without a tree node, such as one out of range, is refused before anything changes.
    if (!TreeView1->ItemByAbsoluteIndex(topic))
        return false;
    SelectTopic(topic);
    // Selecting the topic that is selected already shows nothing new.
    if (lastShownTopic_ != topic)
        ZobrazSoubor();
    // Collapsing the selection to the start makes the forward search below find the first hit in
    // the document.
    RichEdit1->SetSelection(0, 0);
    SelectNextHit(query, false);
    return true;
}

bool TForm1::SelectNextHit(const QString& query, bool backward) {
    // Example: hits at 10 and 40, each of length 5, with the caret at 12 and nothing selected.
    // Forward picks 40, since 10 starts before the selection end. Backward finds no hit ending by
    // 12 and returns false.
    const std::vector<search::TextRange> hits = search::findHits(RichEdit1->Text(), query);
    const int start = RichEdit1->SelStart(), end = start + RichEdit1->SelLength();
    const search::TextRange* chosen = nullptr;
    if (backward) {
        for (auto it = hits.rbegin(); it != hits.rend() && !chosen; ++it)
            if (it->end() <= start)
                chosen = &*it;
    } else {
        // Forward takes the first hit in the list that starts at or after the selection end, so a
        // hit that is already selected is skipped; neither direction wraps around.
        for (const search::TextRange& hit : hits)
            if (hit.start >= end) {
                chosen = &hit;
                break;
            }
    }
    if (!chosen)
        return false;
    RichEdit1->SetSelection(chosen->start, chosen->length);
    return true;
}

bool TForm1::OpenLink(const QString& href) {
    // Only this exact form with one to three digits is accepted; anything else becomes -1 and goes
    // through the same tree lookup, which decides whether the topic exists.
    static const QRegularExpression topicLink(QStringLiteral("^kolemdokola:topic/(\\d{1,3})$"));
    const QRegularExpressionMatch match = topicLink.match(href);
    const int topic = match.hasMatch() ? match.captured(1).toInt() : -1;
    if (!TreeView1->ItemByAbsoluteIndex(topic)) {
        QApplication::beep();
        return false;
    }
    SelectTopic(topic);
    if (lastShownTopic_ != topic)
        ZobrazSoubor();
    return true;
}

// The result always ends with a slash, e.g. /opt/kd becomes /opt/kd/, so callers append data
// straight after it; topic 12 thus maps to data/12.rtf there.
QString TForm1::ExecutableFolder() {
    const QString folder = executableFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath()
                                                                : executableFolderOverride();
    return folder.endsWith('/') ? folder : folder + '/';
}

void TForm1::SetExecutableFolder(const QString& folder) {
    executableFolderOverride() = folder;
}

QString TForm1::DocumentFileName(int topicIndex) const {
    return ExecutableFolder() + QStringLiteral("data/") + QString::number(topicIndex) +
           QStringLiteral(".rtf");
}

void TForm1::FormCreate() {
    // Forgets the shown topic, so the next ZobrazSoubor loads the selection even if it matches the
    // previous one.
    lastShownTopic_ = -1;
}

void TForm1::ZobrazSoubor() {
    QTreeWidgetItem* node = TreeView1->Selected();
    const int index = TreeView1->AbsoluteIndex(node);
    // Ends early when AbsoluteIndex gives -1 or the topic is already on screen, so repeated change
    // and click events cost nothing.
    if (index == -1 || index == lastShownTopic_)
        return;
    const QString fileName = DocumentFileName(index);
    try {
        // Only a file that cannot be opened is caught and replaced by the placeholder text; any
        // other exception leaves this method.
        RichEdit1->LoadFromFile(fileName);
    } catch (const EFOpenError&) {
        RichEdit1->Clear();
        RichEdit1->AppendLine(QStringLiteral("NO DATA!"));
        RichEdit1->AppendLine(QStringLiteral("--------"));
    }
    // The caption and lastShownTopic_ are updated even after the placeholder, so the same missing
    // topic is not retried until another one is shown.
    StatusBar1->SetPanelText(0, node->text(0));
    lastShownTopic_ = index;
}

void TForm1::SelectTopic(int index) {
    // An unknown index does nothing; otherwise every ancestor is expanded so the node is visible
    // before it is selected and scrolled into view.
    QTreeWidgetItem* node = TreeView1->ItemByAbsoluteIndex(index);
    if (!node)
        return;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    TreeView1->Select(node);
    TreeView1->scrollToItem(node);
}

void TForm1::FocusTree() {
    activateWindow();
    TreeView1->setFocus(Qt::OtherFocusReason);
    // Without a window manager the window may never be activated, so the
    // tree would not see its focus: select the first node as focusing would.
    if (!TreeView1->Selected() && TreeView1->topLevelItemCount() > 0)
        TreeView1->Select(TreeView1->topLevelItem(0));
}

void TForm1::Tiskni2Click() {
    if (PrintDialog1->Execute())
        RichPrinter1->PrintRichText(RichEdit1, 1);
}

void TForm1::Nhled1Click() {
    RichPrinter1->Preview(RichEdit1);
}

void TForm1::Nastavtiskrnu1Click() {
    RichPrinter1->PageSetup();
}

void TForm1::Konec2Click() {
    close();
}

void TForm1::Koprovat2Click() {
    RichEdit1->CopyToClipboard();
}

void TForm1::Vybratve2Click() {
    RichEdit1->SelectAllText();
}

void TForm1::Najditext1Click() {
    const int start = RichEdit1->SelStart(), length = RichEdit1->SelLength();
    // The dialog's corner goes two characters past the end of the selection.
    const QPoint at = RichEdit1->PosFromChar(start + length + 2);
    FindDialog1->SetPosition(RichEdit1->viewport()->mapToGlobal(at));
    // The find text starts out as the current selection, which is empty when nothing is selected.
    FindDialog1->SetFindText(RichEdit1->Text().mid(start, length));
    FindDialog1->Execute();
}

void TForm1::FindDialog1Find() {
    const QString needle = FindDialog1->FindText();
    if (needle.isEmpty())
        return;
    const QString text = RichEdit1->Text();
    // The search begins where the selection ends, so pressing Find again moves on to the next
    // match; the start is kept within the text, and nothing is found past the end.
    const int from = RichEdit1->SelStart() + RichEdit1->SelLength();
    const qsizetype found = findAsciiCaseless(text, needle, std::min<qsizetype>(from, text.size()));
    if (found >= 0)
        RichEdit1->SetSelection(int(found), int(needle.size()));
}

void TForm1::Oprogramu2Click() {
    if (TForm2* about = TForm2::Instance())
        about->ShowAbout();
}

void TForm1::MFLabel1Click() {
    Oprogramu2Click();
}

void TForm1::TreeView1Change() {
    ZobrazSoubor();
}

void TForm1::TreeView1Click() {
    ZobrazSoubor();
}

void TForm1::TreeView1KeyPress(QChar* key) {
    // Enter toggles the selected node's expansion; afterwards the key is set to zero for every key
    // press, not only for Enter.
    if (*key == QLatin1Char('\r')) {
        if (QTreeWidgetItem* node = TreeView1->Selected())
            node->setExpanded(!node->isExpanded());
    }
    *key = QChar(0);
}

void TForm1::RichEdit1Change() {}
