// The save and load panel: a small group of controls at the top left of the
// main screen, opened by the S and L keys over a paused design. Saving writes
// the design on screen to a design file; loading reads one and draws it. The
// start-up speed test loads its design through the same Load button.

#include "app/form1.h"
#include "app/translated_text.h"

#include "files/design_file.h"
#include "platform/core/clock.h"
#include "platform/services.h"

#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>

void Form1::Command4_Click()
{
    Services &services = m_services;
    const std::string typed = (filebrowsed ? lastpath : Text2->text()).toStdString();
    filename = QString::fromStdString(SaveName(services.programFolder.toStdString(), typed, filebrowsed));
    // The name is taken only if no file has it; the test and the creation
    // are one step, so a file that appears meanwhile is never replaced.
    const DesignFileResult saved = saveNewDesign(design, filename.toStdString());
    if (!saved.ok()) {
        services.dialogs.msgBox(this, shownMessage(saved));
        return;
    }
    filebrowsed = false;
    // The design was saved to be kept: it goes on where it was.
    closePanel();
}

void Form1::Command5_Click()
{
    Services &services = m_services;
    clearForLoad(design);
    // A design loaded (or a new one asked for) from the panel: designs only
    // from now on. A panel cancelled leaves the spelling as it was.
    if (!design.testingMachineSpeed)
        bypassSpelling = true;
    if (design.testingMachineSpeed || !Text2->text().isEmpty()) {
        filename = QString::fromStdString(
            LoadName(design, services.programFolder.toStdString(), Text2->text().toStdString(), filebrowsed));
        const DesignFileResult loaded = loadDesignWithSecondTry(design, filename.toStdString());
        if (!loaded.ok()) {
            // Nothing of a file read in part is left for the R key to repeat.
            clearForLoad(design);
            services.dialogs.msgBox(this, shownMessage(loaded));
            return;
        }
        filebrowsed = false;
        Label5->setText(tr("Save As"));
        hideControls({Label5, Command5});
        hideControls(navigation);
        design.fileloaded = true;
    }
    // With no name a new generated design starts: the renderer hides the panel.
    design.starttime = services.clock.now();
    setPaused(false);
    processingkey = false;
    dographics();
}

void Form1::Command7_Click()
{
    Services &services = m_services;
    FileDialogRequest request;
    request.fileName = QString();
    request.filter = tr("Quillmere files (*.fgr)|*.fgr");
    if (browsed) {
        request.initDir = lastpath;
    } else {
        request.initDir = services.programFolder + QLatin1Char('/');
        browsed = true;
    }
    const bool loading = Label5->text() == tr("Filename");
    request.title = loading ? tr("Load a design") : tr("Save the design");
    QPointer<Form1> self(this);
    auto chosen = [self, loading](const QString &path) {
        if (self)
            self->fileChosen(loading, path);
    };
    if (loading)
        services.dialogs.chooseToOpen(this, request, chosen);
    else
        services.dialogs.chooseToSave(this, request, chosen);
}

void Form1::fileChosen(bool loading, const QString &chosen)
{
    // A cancelled save dialog saves nothing; the panel stays as it was.
    if (!loading && chosen.isEmpty())
        return;
    Text2->setText(chosen);
    // A cancelled open dialog still loads (a new design, having no name),
    // but keeps the folder the next dialog starts in.
    if (!chosen.isEmpty()) {
        filebrowsed = true;
        lastpath = chosen;
    }
    if (loading)
        Command5_Click();
    else
        Command4_Click();
}

void Form1::Command9_Click()
{
    // The screen as it was before S or L: the design goes on, or the
    // design-only screen comes back with its button.
    closePanel();
}
