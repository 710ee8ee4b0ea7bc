<IB (EP_J==0) Kotoha1 Talk.J.2>
