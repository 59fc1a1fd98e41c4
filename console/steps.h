// The one dispatcher of the screen flows: each step is a function that returns the next one,
// so going back and forth between screens never deepens the stack. A flow is its table of
// steps and the steps that end it.
#pragma once

#include <initializer_list>

#include "console/system.h"

namespace qs {

template <typename Step, typename State>
struct StepEntry {
  Step step;
  Step (*run)(System& sys, State& state);
};

// Runs the steps from `first` until one of `ends` comes, and returns it. A step missing from
// the table ends the flow as well (it returns that step).
template <typename Step, typename State>
Step RunSteps(System& sys, State& state, Step first, std::initializer_list<Step> ends,
              std::initializer_list<StepEntry<Step, State>> table) {
  Step step = first;
  for (;;) {
    for (Step end : ends) {
      if (step == end) return step;
    }
    const StepEntry<Step, State>* entry = nullptr;
    for (const StepEntry<Step, State>& e : table) {
      if (e.step == step) entry = &e;
    }
    if (entry == nullptr) return step;
    step = entry->run(sys, state);
  }
}

// The state of a flow whose steps share nothing but the System.
struct NoFlowState {};

}  // namespace qs
