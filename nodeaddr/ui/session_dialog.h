#pragma once
// What the four address dialogs share around their session: the adapter
// combo, the status line, the address edit boxes, and the request's socket
// and reply timer, watched on the GUI thread (QSocketNotifier, QTimer; no
// worker thread). The family dialogs add their own controls and show the
// session's state after every event.

#include <QDialog>
#include <QTimer>
#include <memory>
#include <vector>

#include "nodeaddr/request_channel.h"
#include "nodeaddr/session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSocketNotifier;

namespace nodeaddr {

class SessionDialog : public QDialog, private ReplyTimer {
  Q_OBJECT

 public:
  ~SessionDialog() override;
  // The IP text shown, which the caller gets after OK.
  QString ip() const;

 signals:
  // The session's state was shown anew (after an action, an answer or the
  // reply timer); tests wait for it.
  void stateShown();

 protected:
  SessionDialog(Session& session, const NetworkOptions& options, QWidget* parent);

  // After setupUi: the shared controls; opens the session on `adapters`,
  // which may send the family's first request.
  void Start(QComboBox* interfaces, QLabel* status, QLineEdit* ip, QLineEdit* netmask,
             QLineEdit* gateway, const std::vector<Adapter>& adapters);
  // Carries out the session's effects and shows its state.
  void Apply(const Effects& effects);
  // The OK command: ends the dialog with OK when the session allows it.
  void AcceptIfAllowed();
  // The family's own controls.
  virtual void ShowFamilyState() = 0;

 private:
  void Start(int milliseconds) override;
  void Stop() override;
  void ShowState();
  void WatchSocket();
  void ReadFields();

  Session& session_;
  RequestChannel channel_;
  QTimer timer_;
  std::unique_ptr<QSocketNotifier> notifier_;
  QComboBox* interfaces_ = nullptr;
  QLabel* status_ = nullptr;
  QLineEdit* ip_ = nullptr;
  QLineEdit* netmask_ = nullptr;
  QLineEdit* gateway_ = nullptr;
};

// Sets `edit`'s text only when it differs, so typing is not disturbed.
void SetText(QLineEdit* edit, const std::string& text);

}  // namespace nodeaddr
