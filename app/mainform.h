// The main window: the topic tree on the left, the document viewer on the
// right, the menu bar, the status bar. Built from layouts/main.json.
#pragma once

#include "menus/decosystemmenu.h"
#include "platform/tform.h"

#include <QString>
#include <memory>

class TTreeView;
class TRichEdit;
class TStatusBar;
class TFindDialog;
class TPrintDialog;
class TRichPrinter;
class TDecoPopupMenu;
class TMainMenu;
class TDock;
class TToolWindow;
class TSearchPanel;
namespace search {
class TopicIndex;
}

// It routes its title bar to the decorated system menu.
class TForm1 : public TDecoForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The folder the documents are read from is data/ in this folder
    // (the executable's folder unless set otherwise, e.g. by tests).
    static QString ExecutableFolder();
    static void SetExecutableFolder(const QString& folder);

    int LastShownTopic() const { return lastShownTopic_; }
    QString DocumentFileName(int topicIndex) const;

    TTreeView* TreeView1 = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TFindDialog* FindDialog1 = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;
    TRichPrinter* RichPrinter1 = nullptr;
    TDecoPopupMenu* DecoPopupMenu1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TDock* RightDock = nullptr;
    // The search across all topics: a tool window in the right dock, hidden
    // until Ctrl+Shift+F.
    TToolWindow* SearchWindow = nullptr;
    TSearchPanel* SearchPanel = nullptr;

    // Shows the document of the selected topic unless it is shown already.
    void ZobrazSoubor();
    // Selects topic `index` (expanding its parents), which shows its document.
    void SelectTopic(int index);
    // Gives the tree the focus; a tree without a selection then selects its first node.
    void FocusTree();

    // Shows the search panel with the caret in its line edit / hides it.
    void ShowSearchPanel();
    void HideSearchPanel();
    // The index of all topics' documents, read on first use.
    const search::TopicIndex& SearchIndex();
    // Selects the topic as a tree click does and selects the first hit of the
    // query in the viewer; false when the topic does not exist.
    bool ShowTopicWithHit(int topic, const QString& query);
    // Selects the next (previous) hit of the query after (before) the
    // viewer's selection; false when there is none.
    bool SelectNextHit(const QString& query, bool backward = false);
    // Follows a link of a document: an address "kolemdokola:topic/N" shows
    // topic N as a tree click does; any other address is refused (false) and
    // never handed to another program.
    bool OpenLink(const QString& href);

    // Text zoom of the viewer in percent, kept in the settings store
    // (key kZoomKey, value kZoomValue) and applied to every topic.
    static constexpr const char* kZoomKey = "KolemDokola\\View";
    static constexpr const char* kZoomValue = "TextZoom";
    void ZoomIn();
    void ZoomOut();
    void ZoomReset();

public slots:
    void FormCreate();
    void Tiskni2Click();
    void Nhled1Click();
    void Nastavtiskrnu1Click();
    void Konec2Click();
    void Koprovat2Click();
    void Vybratve2Click();
    void Najditext1Click();
    void FindDialog1Find();
    void Oprogramu2Click();
    void MFLabel1Click();
    void TreeView1Change();
    void TreeView1Click();
    void TreeView1KeyPress(QChar* key);
    void RichEdit1Change();

private:
    void createSearchPanel();
    void createZoom();
    void storeZoom(int percent);

    int lastShownTopic_ = -1;
    std::unique_ptr<search::TopicIndex> searchIndex_;
};
