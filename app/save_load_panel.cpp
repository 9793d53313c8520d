#include "app/save_load_panel.h"

#include "app/design_view.h"
#include "app/main_screen_state.h"
#include "app/main_screen_text.h"
#include "app/translated_text.h"

#include "files/design_file.h"
#include "platform/core/clock.h"
#include "platform/form_window.h"
#include "platform/services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SaveLoadPanel::SaveLoadPanel(FormWindow &window, DesignView &view, MainScreenState &state, Dialogs &dialogs,
                             const Clock &clock, QString programFolder, ControlGroup navigation)
    : m_window(window), m_view(view), m_state(state), m_dialogs(dialogs), m_clock(clock),
      m_programFolder(std::move(programFolder)), m_navigation(std::move(navigation))
{
    using P = SaveLoadPanel;
    using namespace ControlStyle;
    // Place and size in twips: left, top, width, height. All hidden until S or L.
    makeControls<SaveLoadPanel>(
        this, &window, "Form1",
        {
            {&P::m_label5, "Label5", QT_TRANSLATE_NOOP("Form1", "Save as:"), {240, 1800, 1455, 375}, kTimes, 14.25, kLeft,
             kHidden},
            {&P::m_text2, "Text2", "", {1800, 1800, 1695, 375}, kSansSerif, 8.25, kLeft, kHidden},
            {&P::m_command4, "Command4", QT_TRANSLATE_NOOP("Form1", "Save"), {3600, 1800, 855, 375}, kSansSerif, 8.25, kCentre,
             kHidden},
            {&P::m_command5, "Command5", QT_TRANSLATE_NOOP("Form1", "Load"), {3600, 1800, 735, 375}, kSansSerif, 8.25, kCentre,
             kHidden},
            {&P::m_command7, "Command7", QT_TRANSLATE_NOOP("Form1", "Browse"), {1800, 2280, 735, 375}, kSansSerif, 8.25,
             kCentre, kHidden},
            {&P::m_command9, "Command9", QT_TRANSLATE_NOOP("Form1", "Cancel"), {2880, 2280, 1455, 375}, kSansSerif, 8.25,
             kCentre, kHidden},
        },
        kLabelText);
    m_controls = {m_label5, m_command5, m_command9, m_command7, m_command4, m_text2};
    // The file name box is named by the caption beside it, "Save as:" or "Filename".
    m_label5->setBuddy(m_text2);
    // A name typed after a browse is the one to use, not the dialog's path.
    connect(m_text2, &QLineEdit::textEdited, this, [this] { filebrowsed = false; });
    connect(m_text2, &QLineEdit::returnPressed, this, [this] { Text2_Enter(); });
    connect(m_command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(m_command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(m_command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(m_command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
}

void SaveLoadPanel::Text2_Enter()
{
    if (m_command4->isVisible())
        m_command4->click();
    else if (m_command5->isVisible())
        m_command5->click();
}

void SaveLoadPanel::Command4_Click()
{
    const std::string typed = (filebrowsed ? lastpath : m_text2->text()).toStdString();
    filename = QString::fromStdString(SaveName(m_programFolder.toStdString(), typed, filebrowsed));
    // The name is taken only if no file has it; the test and the creation
    // are one step, so a file that appears meanwhile is never replaced.
    const DesignFileResult saved = saveNewDesign(m_view.design, filename.toStdString());
    if (!saved.ok()) {
        m_dialogs.msgBox(&m_window, shownMessage(saved));
        return;
    }
    filebrowsed = false;
    // The design was saved to be kept: it goes on where it was.
    closePanel();
}

void SaveLoadPanel::Command5_Click() { load(false); }

bool SaveLoadPanel::loadSpeedTest() { return load(true); }

bool SaveLoadPanel::load(bool speedTest)
{
    DesignState &design = m_view.design;
    clearForLoad(design);
    // A design loaded (or a new one asked for) from the panel: designs only
    // from now on. A panel cancelled leaves the spelling as it was.
    if (!speedTest)
        emit designsOnlyWanted();
    bool fileloaded = false;
    if (speedTest || !m_text2->text().isEmpty()) {
        const std::string folder = m_programFolder.toStdString();
        filename = QString::fromStdString(speedTest ? speedTestDesignName(folder, filebrowsed)
                                                    : LoadName(folder, m_text2->text().toStdString(), filebrowsed));
        const DesignFileResult loaded = loadDesignWithSecondTry(design, filename.toStdString());
        if (!loaded.ok()) {
            // Nothing of a file read in part is left for the R key to repeat.
            clearForLoad(design);
            m_dialogs.msgBox(&m_window, shownMessage(loaded));
            return false;
        }
        filebrowsed = false;
        m_label5->setText(MainScreenText::tr("Save As"));
        hideControls({m_label5, m_command5});
        hideControls(m_navigation);
        fileloaded = true;
    }
    // With no name a new generated design starts: the renderer hides the panel.
    design.starttime = m_clock.now();
    m_view.setPaused(false);
    m_state.setPanelOpen(false);
    if (speedTest)
        m_view.draw(DesignRequest::speedTest());
    else if (fileloaded)
        m_view.drawLoadedDesign();
    else
        m_view.drawNewDesign();
    return true;
}

void SaveLoadPanel::Command7_Click()
{
    FileDialogRequest request;
    request.fileName = QString();
    request.filter = MainScreenText::tr("Quillmere files (*.fgr)|*.fgr");
    if (browsed) {
        request.initDir = lastpath;
    } else {
        request.initDir = m_programFolder + QLatin1Char('/');
        browsed = true;
    }
    const bool loading = m_label5->text() == MainScreenText::tr("Filename");
    request.title = loading ? MainScreenText::tr("Load a design") : MainScreenText::tr("Save the design");
    QPointer<SaveLoadPanel> self(this);
    auto chosen = [self, loading](const QString &path) {
        if (self)
            self->fileChosen(loading, path);
    };
    if (loading)
        m_dialogs.chooseToOpen(&m_window, request, chosen);
    else
        m_dialogs.chooseToSave(&m_window, request, chosen);
}

void SaveLoadPanel::fileChosen(bool loading, const QString &chosen)
{
    // A cancelled save dialog saves nothing; the panel stays as it was.
    if (!loading && chosen.isEmpty())
        return;
    m_text2->setText(chosen);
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

void SaveLoadPanel::Command9_Click()
{
    // The screen as it was before S or L: the design goes on, or the
    // design-only screen comes back with its button.
    closePanel();
}

void SaveLoadPanel::openPanel()
{
    // What Cancel (or a save) gives back: the controls shown, the focus, the pause.
    m_beforePanel.clear();
    for (QWidget *w : m_window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !m_view.isMark(w))
            m_beforePanel.push_back(w);
    m_focusBeforePanel = m_window.focusWidget();
    m_pausedBeforePanel = m_view.paused();
    m_view.setMousePointer(0);
    m_state.setPanelOpen(true);
    m_view.setPaused(true);
    m_text2->setText(QString());
    m_text2->show();
    m_text2->setFocus();
}

void SaveLoadPanel::openSavePanel()
{
    m_label5->setText(MainScreenText::tr("Save as:"));
    openPanel();
    showControls({m_label5, m_command4});
    showControls(m_navigation);
    showControls({m_command7, m_command9});
}

void SaveLoadPanel::openLoadPanel()
{
    openPanel();
    m_label5->setText(MainScreenText::tr("Filename"));
    showControls({m_command7, m_command9, m_label5, m_command5});
    showControls(m_navigation);
}

void SaveLoadPanel::closePanel()
{
    m_label5->setText(MainScreenText::tr("Save As:"));
    hideControls(m_controls);
    hideControls(m_navigation);
    for (QWidget *w : m_beforePanel)
        w->show();
    m_state.setPanelOpen(false);
    m_view.setPaused(m_pausedBeforePanel);
    if (m_view.doingdesign()) {
        m_view.setMousePointer(99);
        m_window.setFocus();
    } else if (m_focusBeforePanel && m_focusBeforePanel->isVisible()) {
        m_focusBeforePanel->setFocus();
    } else {
        m_window.setFocus();
    }
}
