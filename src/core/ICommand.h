#pragma once

namespace Quorvane::Commands {

// A request that ends a run. ICommand<> takes no parameter; ICommand<T> and ICommand<T1, T2> take
// their request's parameters and are also plain ICommand<>s (run with their default parameters).
template <class... T>
class ICommand;

template <>
class ICommand<> {
public:
    virtual ~ICommand() = default;
    virtual bool CanExecute() = 0;
    virtual void Execute() = 0;
};

template <class T>
class ICommand<T> : public ICommand<> {
public:
    using ICommand<>::CanExecute;
    using ICommand<>::Execute;
    virtual bool CanExecute(T parameter) = 0;
    virtual void Execute(T parameter) = 0;
};

template <class T1, class T2>
class ICommand<T1, T2> : public ICommand<> {
public:
    using ICommand<>::CanExecute;
    using ICommand<>::Execute;
    virtual bool CanExecute(T1 parameter1, T2 parameter2) = 0;
    virtual void Execute(T1 parameter1, T2 parameter2) = 0;
};

} // namespace Quorvane::Commands
