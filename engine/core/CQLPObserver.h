#pragma once

#include <map>
#include <string>

// The user information of one notification: text keys to pointers into the poster's storage,
// valid only while the post runs. Keys in use: "LayerKey", "PreviousLayerKey", "Index".
using NotificationUserInfo = std::map<std::string, void*, std::less<>>;

// Anything that receives notifications from the notification centre.
class CQLPObserver {
public:
    virtual void ProcessNotification(const char* name, void* object, NotificationUserInfo* userInfo)
        = 0;
    virtual ~CQLPObserver();
};
