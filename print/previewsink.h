// Where a preview run's pages go: the page store of the preview, reached
// through this interface so that the engine knows nothing of the preview.
#pragma once

class Canvas;

class PreviewSink {
public:
    virtual ~PreviewSink() = default;
    // Closes the current page recording and keeps it as the next stored page.
    virtual void EndPage() = 0;
    // Opens the next page recording; its canvas is where the engine draws now.
    virtual Canvas* BeginPageRecording() = 0;
    // Lets the preview window show the pages stored so far.
    virtual void Refresh() = 0;
};
