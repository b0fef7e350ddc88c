#include "Tessel/core/Task_CommandLine.h"

#include <boost/make_shared.hpp>

#include "Tessel/core/PendingCommand.h"
#include "Tessel/core/Tessel.h"
#include "Tessel/core/events/UiEvents.h"

void CTask_CommandLine::DoComplete() {
  Tessel* core = Tessel::Instance();
  // A task that runs late, while a login or log-off is under way, leaves the command to the task
  // that ends that login once online.
  const int state = core->GetClientState();
  if (state == Tessel::kLoggingIn || state == Tessel::kLoggingOff) return;
  const CCmdLine::Params pending = TakePendingCommand();
  if (pending.empty()) return;
  auto command = boost::make_shared<UI::UrlCommandT<UI::UiData>>();
  for (const auto& entry : pending) {
    if (entry.first == L"cmd") {
      command->command = entry.second;
      continue;
    }
    UI::UrlCommandParamT<SmartData::IData> param;
    param.name = entry.first;
    param.value = entry.second;
    command->params.push_back(param);
  }
  core->PostDataToSelf(command);
}

void CTask_CommandLine::Start() { (new CommandLineTask(nullptr, 0))->Execute(0); }
