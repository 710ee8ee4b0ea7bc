<IB (EP_F==0) Shizuku1 Talk.F.2>
