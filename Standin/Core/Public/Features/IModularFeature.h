// IModularFeature: the base of every interface that is published by name through IModularFeatures.

#pragma once

class IModularFeature
{
public:
	virtual ~IModularFeature()
	{
	}
};
