#pragma once
// What the four address dialogs share around their session: the adapter
// combo, the status line, the address edit boxes, and the request's socket
// and reply timer, watched on the GUI thread (QSocketNotifier, QTimer; no
// worker thread). The rules are the session's; a dialog copies the session's
// view to its widgets after every event and the typed texts back.

#include <QDialog>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "nodeaddr/request_channel.h"
#include "nodeaddr/session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSocketNotifier;

namespace nodeaddr {

// The controls every dialog's form has.
struct CommonWidgets {
  QComboBox* interfaces = nullptr;
  QLabel* status = nullptr;
  QLineEdit* ip = nullptr;
  QLineEdit* netmask = nullptr;
  QLineEdit* gateway = nullptr;
};

class SessionDialog : public QDialog, private ReplyTimer {
  Q_OBJECT

 public:
  ~SessionDialog() override;
  // The IP text shown, which the caller gets after OK.
  QString ip() const;

 signals:
  // The session's view was shown anew (after an action, an answer or the
  // reply timer); tests wait for it.
  void stateShown();

 protected:
  SessionDialog(Session& session, const NetworkOptions& options, QWidget* parent);

  // After setupUi: the shared controls; opens the session on `adapters`,
  // which may send the family's first request.
  void Start(const CommonWidgets& widgets, const std::vector<Adapter>& adapters);
  // Carries out the session's effects and shows its view.
  void Apply(const Effects& effects);
  // The OK command: ends the dialog with OK when the session allows it.
  void AcceptIfAllowed();
  // Copies the family's view to the widgets, the common part through
  // ShowCommon.
  virtual void ShowView() = 0;
  void ShowCommon(const DialogView& view);
  // Why the last request's socket failed, for the session's view.
  const std::string& socket_error() const { return channel_.last_error(); }

 private:
  void Start(int milliseconds) override;
  void Stop() override;
  void WatchSocket();
  void ReadFields();
  void Show();

  Session& session_;
  RequestChannel channel_;
  QTimer timer_;
  std::unique_ptr<QSocketNotifier> notifier_;
  CommonWidgets widgets_;
  QString form_title_;
};

// Sets `edit`'s text only when it differs, so typing is not disturbed.
void SetText(QLineEdit* edit, const std::string& text);

// Shows `items` in `list` with `selected` chosen (-1: none) without
// signalling a selection change; the list is rebuilt only when its texts
// changed, so it does not flicker and keeps its scroll position.
void ShowItems(QListWidget* list, const std::vector<std::string>& items, int selected);

}  // namespace nodeaddr
