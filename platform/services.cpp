#include "platform/services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <cmath>

namespace {
// Shows a dialog modal over the whole program, as exec() would, but returns
// at once: `finished` gets its result from the event loop, and the dialog
// deletes itself once closed. A dialog over the full-screen main window is
// its transient child (so the desktop stacks it above that window) and, once
// shown, is raised and asks for the keyboard: some compositors give it
// neither on their own.
void showInFront(QDialog *dialog, std::function<void(int)> finished)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [finished = std::move(finished)](int result) {
        if (finished)
            finished(result);
    });
    dialog->show();
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->raise();
        dialog->activateWindow();
    });
}

} // namespace

void QtDialogs::msgBox(QWidget *parent, const QString &text) { showMessage(parent, text, {}); }

void QtDialogs::showMessage(QWidget *parent, const QString &text, std::function<void()> closed)
{
    m_messages.push_back({parent, text, std::move(closed)});
    if (!m_messageOpen)
        showNextMessage();
}

void QtDialogs::showNextMessage()
{
    if (m_messages.empty()) {
        m_messageOpen = false;
        return;
    }
    Message next = std::move(m_messages.front());
    m_messages.pop_front();
    m_messageOpen = true;
    auto *box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Quillmere"), next.text, QMessageBox::Ok,
                                next.parent);
    showInFront(box, [this, closed = std::move(next.closed)](int) {
        if (closed)
            closed();
        showNextMessage();
    });
}

void QtDialogs::askThen(QWidget *parent, const QString &text, std::function<void(bool)> answer)
{
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Quillmere"), text,
                                QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::No);
    showInFront(box, [box, answer = std::move(answer)](int) {
        answer(box->clickedButton() == box->button(QMessageBox::Yes));
    });
}

void QtDialogs::chooseOne(QWidget *anchor, const ChoiceRequest &request, std::function<void(int)> chosen)
{
    // Popped up, not exec'd: the answer comes from the event loop. A menu
    // closed without a choice answers -1 once it has gone; a choice is
    // triggered before that check runs, so only one answer is ever given.
    // The menu goes with that check.
    auto *menu = new QMenu(anchor);
    menu->setObjectName(QStringLiteral("ChoiceMenu"));
    if (!request.heading.isEmpty())
        menu->addAction(request.heading)->setEnabled(false);
    auto answered = std::make_shared<bool>(false);
    auto answer = std::make_shared<std::function<void(int)>>(std::move(chosen));
    for (int k = 0; k < request.choices.size(); ++k) {
        if (k == request.separatorBefore)
            menu->addSeparator();
        QAction *action = menu->addAction(request.choices[k]);
        if (k == request.current) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        QObject::connect(action, &QAction::triggered, menu, [k, answered, answer] {
            *answered = true;
            (*answer)(k);
        });
    }
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, answered, answer] {
        QTimer::singleShot(0, menu, [menu, answered, answer] {
            if (!*answered)
                (*answer)(-1);
            menu->deleteLater();
        });
    });
    const QPoint below = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    menu->popup(below);
}

void QtDialogs::askForNumber(QWidget *parent, const NumberRequest &request,
                             std::function<void(const QString &)> answer)
{
    auto *dialog = new QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setObjectName(QStringLiteral("NumberDialog"));
    dialog->setWindowTitle(request.title);
    auto *text = new QLabel(request.text, dialog);
    text->setWordWrap(true);
    auto *box = new QLineEdit(dialog);
    box->setObjectName(QStringLiteral("numberBox"));
    // Hidden as a password is: a child looking on does not learn it.
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(request.digits);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(request.digits)), box));
    box->setAccessibleName(request.text);
    text->setBuddy(box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    if (!request.forgotText.isEmpty()) {
        QPushButton *forgot = buttons->addButton(QCoreApplication::translate("QtDialogs", "Forgot it?"),
                                                 QDialogButtonBox::HelpRole);
        // A click leaves the keyboard in the number's box, and Return there
        // still means OK.
        forgot->setFocusPolicy(Qt::TabFocus);
        forgot->setAutoDefault(false);
        QObject::connect(forgot, &QPushButton::clicked, dialog,
                         [this, dialog, told = request.forgotText] { msgBox(dialog, told); });
    }
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addWidget(box);
    layout->addWidget(buttons);
    box->setFocus();
    showInFront(dialog, [box, answer = std::move(answer)](int result) {
        answer(result == QDialog::Accepted ? box->text() : QString());
    });
}

QString qtFilter(const QString &filter)
{
    // Pairs of "description|pattern"; Qt wants only the descriptions, each with its pattern inside.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int k = 0; k + 1 < parts.size(); k += 2)
        out << parts[k];
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

static QString startPath(const FileDialogRequest &r)
{
    return r.fileName.isEmpty() ? r.initDir : r.initDir + QLatin1Char('/') + r.fileName;
}

// Shows a file dialog. Qt's own dialog (not the desktop's) is used when no
// desktop dialog is offered; its detail columns are then widened to their
// contents, so a size reads "11.2 KiB" rather than "11....KiB".
static void showFileDialog(QWidget *parent, const FileDialogRequest &request, QFileDialog::AcceptMode mode,
                           std::function<void(const QString &)> chosen)
{
    auto *dialog = new QFileDialog(parent, request.title, startPath(request), qtFilter(request.filter));
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The program reports a taken name itself, so the dialog does not ask.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->header()->setStretchLastSection(false);
        view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    showInFront(dialog, [dialog, chosen = std::move(chosen)](int result) {
        const QStringList files = dialog->selectedFiles();
        chosen(result != QDialog::Accepted || files.isEmpty() ? QString() : files.constFirst());
    });
}

void QtDialogs::chooseToOpen(QWidget *parent, const FileDialogRequest &request,
                             std::function<void(const QString &)> chosen)
{
    showFileDialog(parent, request, QFileDialog::AcceptOpen, std::move(chosen));
}

void QtDialogs::chooseToSave(QWidget *parent, const FileDialogRequest &request,
                             std::function<void(const QString &)> chosen)
{
    showFileDialog(parent, request, QFileDialog::AcceptSave, std::move(chosen));
}

void EventLoopEnder::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (beforeLeaving)
        beforeLeaving();
    QCoreApplication::exit(0);
}
